/* render_song: renders the start song of an NSF file to a WAV file through
 * the Wavora sound library, 44100 Hz mono, for a number of seconds.
 *
 *   cc render_song.c $(pkg-config --cflags --libs wavora) -o render_song
 *   ./render_song song.nsf song.wav 10
 */
#include <wavora/tunebox.h>

#include <stdio.h>
#include <stdlib.h>

enum { RATE = 44100, CHUNK = 2048 };

/* Reads the whole file; the library needs it in memory while it plays. */
static unsigned char* read_file(const char* name, uint32_t* length) {
    FILE* in = fopen(name, "rb");
    if (in == NULL) return NULL;
    unsigned char* image = NULL;
    long size = -1;
    if (fseek(in, 0, SEEK_END) == 0 && (size = ftell(in)) > 0 && fseek(in, 0, SEEK_SET) == 0) {
        image = malloc((size_t)size);
        if (image != NULL && fread(image, 1, (size_t)size, in) != (size_t)size) {
            free(image);
            image = NULL;
        }
    }
    fclose(in);
    *length = (uint32_t)size;
    return image;
}

static void put_le(unsigned char* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = (unsigned char)(value >> (8 * i));
}

/* The 44-byte header of a 16-bit mono PCM WAV file of `samples` samples. */
static void wav_header(unsigned char header[44], uint32_t samples) {
    static const unsigned char layout[44] = "RIFF....WAVEfmt ....\1\0\1\0........\2\0\20\0data";
    for (int i = 0; i < 44; ++i) header[i] = layout[i];
    put_le(header + 4, 36 + 2 * samples, 4);
    put_le(header + 16, 16, 4);
    put_le(header + 24, RATE, 4);
    put_le(header + 28, 2 * RATE, 4);
    put_le(header + 40, 2 * samples, 4);
}

int main(int argc, char** argv) {
    if (argc != 4 || atoi(argv[3]) <= 0) {
        fprintf(stderr, "usage: %s song.nsf output.wav seconds\n", argv[0]);
        return 2;
    }
    uint32_t length = 0;
    unsigned char* image = read_file(argv[1], &length);
    if (image == NULL) {
        fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    TUNEBOX_HANDLE song = TUNEBOX_Load(image, length);
    if (song == NULL) {
        fprintf(stderr, "%s: %s is no NSF file that can be played\n", argv[0], argv[1]);
        free(image);
        return 1;
    }
    FILE* out = fopen(argv[2], "wb");
    if (out == NULL) {
        fprintf(stderr, "%s: cannot create %s\n", argv[0], argv[2]);
        TUNEBOX_Terminate(song);
        free(image);
        return 1;
    }

    uint32_t left = (uint32_t)atoi(argv[3]) * RATE;
    unsigned char header[44];
    wav_header(header, left);
    fwrite(header, 1, sizeof header, out);

    /* Byte 7 of the NSF header is the start song, counted from 1. */
    TUNEBOX_SetSongNo(song, image[7] != 0 ? image[7] : 1);
    TUNEBOX_SetFrequency(song, RATE);
    TUNEBOX_Reset(song);
    int16_t samples[CHUNK];
    unsigned char bytes[2 * CHUNK];
    while (left > 0) {
        int32_t count = left < CHUNK ? (int32_t)left : CHUNK;
        TUNEBOX_Render(song, samples, count);
        for (int32_t i = 0; i < count; ++i) put_le(bytes + 2 * i, (uint16_t)samples[i], 2);
        fwrite(bytes, 2, (size_t)count, out);
        left -= (uint32_t)count;
    }

    TUNEBOX_Terminate(song);
    free(image);
    if (fclose(out) != 0) {
        fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
