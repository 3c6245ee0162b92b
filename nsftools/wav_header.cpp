/*
 * Builds the header by writing tags and little-endian numbers at fixed offsets into a zeroed
 * array, byte by byte, so the host's byte order does not matter.
 */
#include "wav_header.h"

namespace {

void putLe32(unsigned char* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

void putLe16(unsigned char* at, uint16_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

// The array type admits only four-character literals; their terminating zero is not copied.
void putTag(unsigned char* at, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(tag[i]);
}

}  // namespace

// samples must not exceed wavMaxSamples, or the 32-bit sizes wrap. The RIFF size leaves out its
// own 8 leading bytes: 1323000 samples give 2646000 + 38.
WavHeader wavHeader(uint32_t samples, uint32_t rate)
{
    constexpr uint16_t formatSize = 18, pcm = 1, channels = 1, frameBytes = 2, bits = 16, extension = 0;
    const uint32_t dataBytes = 2 * samples;
    WavHeader h{};
    putTag(&h[0], "RIFF");
    putLe32(&h[4], dataBytes + wavHeaderSize - 8);
    putTag(&h[8], "WAVE");
    putTag(&h[12], "fmt ");
    putLe32(&h[16], formatSize);
    putLe16(&h[20], pcm);
    putLe16(&h[22], channels);
    putLe32(&h[24], rate);
    putLe32(&h[28], rate * frameBytes);
    putLe16(&h[32], frameBytes);
    putLe16(&h[34], bits);
    putLe16(&h[36], extension);
    putTag(&h[38], "data");
    putLe32(&h[42], dataBytes);
    return h;
}
