#include "band_limited_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wavora {

namespace {

constexpr int kPhases = 1 << BandLimitedSynth::kPhaseBits;
constexpr int kTaps = BandLimitedSynth::kTaps;
// Pass band up to 0.45 of the output rate; the window's transition band
// reaches stop level before the rate's half on the far side.
constexpr double kCutoff = 0.45;

using Kernel = BandLimitedSynth::Kernel;

// The difference of a band-limited step, sampled at each of the phases a
// step can fall on between two output samples; each phase sums to one.
Kernel makeKernel()
{
    Kernel kernel{};
    const double pi = std::acos(-1.0);
    for (int phase = 0; phase < kPhases; ++phase) {
        double sum = 0;
        for (int tap = 0; tap < kTaps; ++tap) {
            const double x = tap - kTaps / 2 + 1 - static_cast<double>(phase) / kPhases;
            const double sinc = x == 0 ? 1.0 : std::sin(pi * 2 * kCutoff * x) / (pi * 2 * kCutoff * x);
            const double w = (x + kTaps / 2) / kTaps;  // 0..1 across the window
            const double blackman = 0.42 - 0.5 * std::cos(2 * pi * w) + 0.08 * std::cos(4 * pi * w);
            const double value = w <= 0 || w >= 1 ? 0.0 : sinc * blackman;
            kernel[phase][tap] = static_cast<float>(value);
            sum += value;
        }
        for (float& tap : kernel[phase]) tap = static_cast<float>(tap / sum);
    }
    return kernel;
}

const Kernel& stepKernel()
{
    static const Kernel kernel = makeKernel();
    return kernel;
}

}  // namespace

void BandLimitedSynth::configure(uint32_t cpuHz, int32_t rate)
{
    samplesPerCycle_ = (static_cast<int64_t>(rate) << kFractionBits) / cpuHz;
    start_ = 0;
    used_ = 0;
    buffer_.assign(kMaxSamples + 2 * kTaps, 0.0f);
    kernel_ = &stepKernel();
}

Cycle BandLimitedSynth::cycleAfterSamples(int count) const
{
    const int64_t end = (start_ + count) << kFractionBits;
    return (end + samplesPerCycle_ - 1) / samplesPerCycle_;
}

// A step whose first taps fall on samples already taken (a level known
// only after its time, as an average over a sample is): the taps still
// ahead go where they belong and the lost ones join the first of them, so
// that the step keeps its place and its full height.
void BandLimitedSynth::addLateStep(int64_t index, int phase, float delta)
{
    const float* taps = (*kernel_)[phase].data();
    const int lost = static_cast<int>(std::min<int64_t>(-index, kTaps - 1));
    float early = 0;
    for (int tap = 0; tap <= lost; ++tap) early += taps[tap];
    float* const out = buffer_.data();
    out[0] += delta * early;
    for (int tap = lost + 1; tap < kTaps; ++tap) out[tap - lost] += delta * taps[tap];
    used_ = std::max<int64_t>(used_, kTaps - lost);
}

// Only the differences up to the last one written can be other than 0: the
// tail after the samples taken moves to the front, and what it leaves
// behind is cleared.
void BandLimitedSynth::discard(int count, bool cleared)
{
    if (count <= 0) return;
    float* const buffer = buffer_.data();
    const int64_t kept = std::max<int64_t>(used_ - count, 0);
    const int64_t dirty = cleared ? std::max<int64_t>(count, kept) : kept;
    std::copy(buffer + count, buffer + count + kept, buffer);
    std::fill(buffer + dirty, buffer + std::max(used_, dirty), 0.0f);
    used_ = kept;
    start_ += count;
}

}  // namespace wavora
