// The fixed 46-byte header of a 16-bit mono PCM WAV file whose sizes are
// known before the first sample is written.
#pragma once

#include <array>
#include <cstdint>

constexpr uint32_t wavHeaderSize = 46;
using WavHeader = std::array<unsigned char, wavHeaderSize>;

// The most samples whose sizes the header can state: 2 x n + 38 fits 32 bits.
constexpr uint32_t wavMaxSamples = (UINT32_MAX - (wavHeaderSize - 8)) / 2;

WavHeader wavHeader(uint32_t samples, uint32_t rate);
