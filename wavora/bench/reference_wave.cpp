// The reference player's counterpart of nsfwave for the benchmark: renders
// a song to the same 16-bit mono WAV file, so that the two programs can be
// timed as whole processes.
//   reference_wave seconds song.nsf track out.wav
#include <gme/gme.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "wav_header.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s seconds song.nsf track out.wav\n", argv[0]);
        return 2;
    }
    constexpr int rate = 44100, chunk = 2048;
    const uint32_t samples = static_cast<uint32_t>(std::atoi(argv[1])) * rate;
    std::ifstream in(argv[2], std::ios::binary);
    const std::string image(std::istreambuf_iterator<char>(in), {});
    Music_Emu* emu = nullptr;
    if (gme_open_data(image.data(), static_cast<long>(image.size()), &emu, rate)) return 1;
    std::FILE* out = std::fopen(argv[4], "wb");
    if (!out) return 1;
    const WavHeader header = wavHeader(samples, rate);
    std::fwrite(header.data(), 1, header.size(), out);
    gme_ignore_silence(emu, 1);
    gme_start_track(emu, std::atoi(argv[3]) - 1);
    std::vector<short> stereo(2 * chunk);
    std::vector<int16_t> mono(chunk);
    for (uint32_t left = samples; left > 0;) {
        const uint32_t count = left < chunk ? left : chunk;
        gme_play(emu, static_cast<int>(2 * count), stereo.data());
        for (uint32_t i = 0; i < count; ++i) mono[i] = stereo[2 * i];
        std::fwrite(mono.data(), sizeof mono[0], count, out);
        left -= count;
    }
    std::fclose(out);
    gme_delete(emu);
    return 0;
}
