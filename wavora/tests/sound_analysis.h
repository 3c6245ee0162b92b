// Measurements of rendered sound for the tests: pitch, loudness per block,
// which stretches sound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavora::test {

using Samples = std::vector<int16_t>;

// The whole NSF file of a test song built from tests/nsf.
std::string testSong(const std::string& name);

// Renders `seconds` of a song through the library's player, `block`
// samples a call.
Samples renderSong(const std::string& image, int song, int rate, double seconds, int block = 2048);

// The fundamental in Hz of [first, first + count), by autocorrelation.
double pitchHz(const Samples& samples, int rate, size_t first, size_t count);

// Root-mean-square level of each block of `blockSamples`.
std::vector<double> blockRms(const Samples& samples, size_t blockSamples);

// Per block: sounding when its level is above `fraction` of the loudest block.
std::vector<bool> soundingBlocks(const std::vector<double>& rms, double fraction);

}  // namespace wavora::test
