// Band-limited step synthesis: sound chips report output steps at CPU-cycle
// times; each step is laid into the output as a windowed-sinc step scaled to
// the output rate, so tones above half the rate do not fold back.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "clock.h"

namespace wavora {

class BandLimitedSynth {
public:
    static constexpr int kMaxSamples = 2048;  // the most samples taken at once
    static constexpr int kTaps = 24;          // kernel length in output samples
    static constexpr int kPhaseBits = 6;      // kernel phases per output sample: 64
    using Kernel = std::array<std::array<float, kTaps>, 1 << kPhaseBits>;

    // Sets the clocks and empties the output (time 0 = sample 0).
    void configure(uint32_t cpuHz, int32_t rate);
    // A step of `delta` in the output level at CPU cycle `time`.
    void addStep(Cycle time, float delta)
    {
        const int64_t position = time * samplesPerCycle_;
        int64_t index = (position >> kFractionBits) - start_;
        const int phase = static_cast<int>(position >> (kFractionBits - kPhaseBits)) & ((1 << kPhaseBits) - 1);
        if (index < 0) {
            addLateStep(index, phase, delta);
            return;
        }
        if (index + kTaps > static_cast<int64_t>(buffer_.size())) return;
        const float* taps = (*kernel_)[phase].data();
        float* out = buffer_.data() + index;
        used_ = std::max(used_, index + kTaps);
#if defined(__SSE2__)
        const __m128 scale = _mm_set1_ps(delta);
        for (int tap = 0; tap < kTaps; tap += 4)
            _mm_storeu_ps(out + tap, _mm_add_ps(_mm_loadu_ps(out + tap), _mm_mul_ps(scale, _mm_loadu_ps(taps + tap))));
#else
        for (int tap = 0; tap < kTaps; ++tap) out[tap] += delta * taps[tap];
#endif
    }
    // The first CPU cycle whose steps no longer reach the next `count` samples.
    Cycle cycleAfterSamples(int count) const;
    // The level differences of the next samples (at least kMaxSamples);
    // the output level of a sample is the sum of all differences up to it.
    const float* differences() const { return buffer_.data(); }
    float* differences() { return buffer_.data(); }
    // Drops the next `count` samples (at most kMaxSamples). `cleared` tells
    // that the caller has already set their differences back to 0.
    void discard(int count, bool cleared = false);

private:
    static constexpr int kFractionBits = 24;

    void addLateStep(int64_t index, int phase, float delta);

    int64_t samplesPerCycle_ = 0;  // fixed point, kFractionBits
    int64_t start_ = 0;            // output sample held in buffer_[0]
    int64_t used_ = 0;             // buffer_ is 0 from here on
    std::vector<float> buffer_;    // level differences per output sample
    const Kernel* kernel_ = nullptr;
};

}  // namespace wavora
