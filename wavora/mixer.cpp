#include "mixer.h"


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
    if (out) {
        const float* differences = synth_.differences();
        for (int i = 0; i < count; ++i) {
            const float value = filter_.apply(differences[i]) * kSampleScale;
            const float clamped = value < -32768.0f ? -32768.0f : value > 32767.0f ? 32767.0f : value;
            out[i] = static_cast<int16_t>(clamped < 0 ? clamped - 0.5f : clamped + 0.5f);
        }
    }
    synth_.discard(count);
}

}  // namespace wavora
