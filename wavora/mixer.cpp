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
    sampled_.configure(cpuHz, rate);
}

void Mixer::takeSamples(int16_t* out, int count)
{
    if (out) filter_.run(sampled_.mix(synth_.differences(), count), out, count, kSampleScale);
    synth_.discard(count);
    sampled_.discard(count);
}

}  // namespace wavora
