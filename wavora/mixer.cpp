#include "mixer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wavora {

namespace {
// Sample value of one unit of line level (the NES chip's full range).
constexpr float kSampleScale = 64000.0f;
}

OutputLine& Mixer::addLine(float gain)
{
    return lines_.emplace_back(synth_, gain);
}

void Mixer::configure(uint32_t cpuHz, int32_t rate)
{
    synth_.configure(cpuHz, rate);
    filter_.configure(rate);
    for (OutputLine& line : lines_) line.silence();
}

void Mixer::takeSamples(int16_t* out, int count)
{
    std::array<float, BandLimitedSynth::kMaxSamples> levels;
    synth_.takeSamples(out ? levels.data() : nullptr, count);
    if (!out) return;
    for (int i = 0; i < count; ++i) {
        const float value = std::round(filter_.apply(levels[i]) * kSampleScale);
        out[i] = static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f));
    }
}

}  // namespace wavora
