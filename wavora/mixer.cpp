/*
 * Gathers the steps of plain, filtered and sampled lines in one synth's difference buffer, from
 * which each block of samples is filtered and then dropped.
 */
#include "mixer.h"

#include <algorithm>

namespace wavora {

namespace {
// Sample value of one unit of line level (the NES chip's full range).
constexpr float kSampleScale = 64000.0f;
}

OutputLine& Mixer::addLine(float gain)
{
    // A deque's elements stay put as it grows, so references handed out earlier remain valid.
    return lines_.emplace_back(synth_, gain);
}

OutputLine& Mixer::addFilteredLine(float gain, double cutoffHz)
{
    return lines_.emplace_back(filtered_.add(cutoffHz), gain);
}

void Mixer::configure(uint32_t cpuHz, int32_t rate)
{
    synth_.configure(cpuHz, rate);
    cyclesPerSample_ = std::max<uint32_t>(cpuHz / static_cast<uint32_t>(rate), 1);
    filter_.configure(rate, kSampleScale);
    filtered_.configure(cpuHz, rate);
    sampled_.configure(cpuHz, rate);
    // Sets the levels without adding steps, so no click enters the emptied output.
    for (OutputLine& line : lines_) line.silence();
}

void Mixer::takeSamples(int16_t* out, int count)
{
    count = std::clamp(count, 0, BandLimitedSynth::kMaxSamples);
    // Both must add their share before the filter reads the differences.
    filtered_.addTo(synth_.differences(), count);
    sampled_.addTo(synth_.differences(), count);
    if (out) filter_.run(synth_.differences(), out, count);
    synth_.discard(count, out != nullptr);
    sampled_.discard(count);
}

}  // namespace wavora
