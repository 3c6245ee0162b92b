// A mixer line for a source that makes a new level at every one of its own
// samples, at a steady rate near the output's (an FM chip, say). A
// band-limited step per source sample costs a 24-tap kernel each; here each
// level change is laid in as a ramp across one output sample instead (the
// source's held levels averaged over each output sample), two multiply-adds.
// The ramp lets the source's tones above half the output rate fold back
// somewhat damped, so it is taken only where every such tone folds to
// above kFoldFloorHz; at lower output rates the line makes the band-limited
// steps of an OutputLine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "band_limited_synth.h"
#include "clock.h"

namespace wavora {

class SampledLine {
public:
    static constexpr double kFoldFloorHz = 19000.0;

    // `period`: CPU cycles between two source samples, 16 fraction bits.
    SampledLine(BandLimitedSynth& synth, float gain, uint32_t period) : synth_(synth), gain_(gain), period_(period) {}

    // The levels of `count` source samples (any arithmetic type), the first
    // made at CPU cycle `first` (16 fraction bits), each holding until the
    // next.
    template <class Level>
    void addSamples(uint64_t first, const Level* levels, int count)
    {
        if (stepped_) {
            for (int i = 0; i < count; ++i, first += period_) {
                const float level = static_cast<float>(levels[i]);
                if (level == level_) continue;
                synth_.addStep(static_cast<Cycle>((first + 0xFFFF) >> 16), (level - level_) * gain_);
                level_ = level;
            }
            return;
        }
        // Positions in output samples, kFractionBits, from buffer_[0]; the
        // delay puts each change where a band-limited step's centre falls.
        int64_t position = static_cast<int64_t>(first >> 16) * samplesPerCycle_ +
                           ((static_cast<int64_t>(first & 0xFFFF) * samplesPerCycle_) >> 16) + kDelay - (start_ << kFractionBits);
        const int64_t last = static_cast<int64_t>(buffer_.size()) - 2;
        float* buffer = buffer_.data();
        float level = level_;
        for (int i = 0; i < count; ++i, position += positionStep_) {
            const float delta = (static_cast<float>(levels[i]) - level) * gain_;
            level = static_cast<float>(levels[i]);
            const int64_t index = std::clamp<int64_t>(position >> kFractionBits, 0, last);
            const float late = static_cast<float>(position & kFractionMask) * (1.0f / (1 << kFractionBits)) * delta;
            buffer[index] += delta - late;
            buffer[index + 1] += late;
        }
        level_ = level;
        used_ = std::max(used_, std::clamp<int64_t>((position - positionStep_) >> kFractionBits, 0, last) + 2);
    }
    float level() const { return level_; }

    // The mixer's side. Empties the line and sets it to level 0 at time 0.
    void configure(uint32_t cpuHz, int32_t rate)
    {
        samplesPerCycle_ = (static_cast<int64_t>(rate) << kFractionBits) / cpuHz;
        positionStep_ = (static_cast<int64_t>(period_) * samplesPerCycle_) >> 16;
        const double sourceHz = 65536.0 * cpuHz / period_;
        stepped_ = rate - sourceHz / 2 < kFoldFloorHz;
        start_ = 0;
        used_ = 0;
        level_ = 0;
        buffer_.assign(stepped_ ? 0 : BandLimitedSynth::kMaxSamples + 2 * BandLimitedSynth::kTaps, 0.0f);
    }
    // Adds the level differences of the next `count` output samples.
    void addTo(float* deltas, int count) const
    {
        const float* buffer = buffer_.data();
        int i = 0;
        count = static_cast<int>(std::min<int64_t>(count, used_));
#if defined(__SSE2__)
        for (; i + 4 <= count; i += 4)
            _mm_storeu_ps(deltas + i, _mm_add_ps(_mm_loadu_ps(deltas + i), _mm_loadu_ps(buffer + i)));
#endif
        for (; i < count; ++i) deltas[i] += buffer[i];
    }
    // Drops the next `count` samples: only the cells written since move.
    void discard(int count)
    {
        start_ += count;
        const int64_t kept = std::max<int64_t>(0, used_ - count);
        if (kept > 0) std::copy(buffer_.begin() + count, buffer_.begin() + count + kept, buffer_.begin());
        std::fill(buffer_.begin() + kept, buffer_.begin() + std::max<int64_t>(kept, used_), 0.0f);
        used_ = kept;
    }

private:
    static constexpr int kFractionBits = 24;
    static constexpr int64_t kFractionMask = (int64_t{1} << kFractionBits) - 1;
    static constexpr int64_t kDelay = int64_t{BandLimitedSynth::kTaps / 2 - 1} << kFractionBits;

    BandLimitedSynth& synth_;
    float gain_;
    uint32_t period_;
    float level_ = 0;
    bool stepped_ = true;
    int64_t samplesPerCycle_ = 0;  // output samples per CPU cycle, kFractionBits
    int64_t positionStep_ = 0;     // output samples per source sample, kFractionBits
    int64_t start_ = 0;            // output sample held in buffer_[0]
    int64_t used_ = 0;             // cells of buffer_ that may be other than 0
    std::vector<float> buffer_;    // level differences per output sample
};

// The mixer's sampled lines, and the sum of their differences with the
// band-limited synthesis's.
class SampledLines {
public:
    SampledLine& add(BandLimitedSynth& synth, float gain, uint32_t period) { return lines_.emplace_back(synth, gain, period); }
    void configure(uint32_t cpuHz, int32_t rate)
    {
        for (SampledLine& line : lines_) line.configure(cpuHz, rate);
    }
    // The differences of the next `count` samples: `synthesis` itself when
    // no line is sampled.
    const float* mix(const float* synthesis, int count)
    {
        if (lines_.empty()) return synthesis;
        sum_.assign(synthesis, synthesis + count);
        for (const SampledLine& line : lines_) line.addTo(sum_.data(), count);
        return sum_.data();
    }
    void discard(int count)
    {
        for (SampledLine& line : lines_) line.discard(count);
    }

private:
    std::deque<SampledLine> lines_;
    std::vector<float> sum_;
};

}  // namespace wavora
