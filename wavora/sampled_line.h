// A mixer line for a source that makes a new level at every one of its own
// samples, at a steady rate near the output's (an FM chip, say). A
// band-limited step per source sample costs a 24-tap kernel each; here each
// level change is laid in as a ramp across one output sample instead (the
// source's held levels averaged over each output sample), two multiply-adds,
// and three taps sharpen the sum as it is taken. The ramp lets the source's
// tones above half the output rate fold back somewhat damped, so it is taken
// only where every such tone folds to above kFoldFloorHz; at lower output
// rates the line makes the band-limited steps of an OutputLine. A line of
// one level per output sample (period 0), whose source averages over the
// output's own samples, lays each change whole into its sample.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <type_traits>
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

    // `period`: CPU cycles between two source samples, 16 fraction bits;
    // 0 for one source sample per output sample, whatever the output rate.
    SampledLine(BandLimitedSynth& synth, float gain, uint32_t period)
        : synth_(synth), gain_(gain), period_(period), perOutputSample_(period == 0)
    {
    }

    // The levels of `count` source samples (any arithmetic type), the first
    // made at CPU cycle `first` (16 fraction bits), each holding until the
    // next.
    template <class Level>
    void addSamples(uint64_t first, const Level* levels, int count)
    {
        if (stepped_) {
            for (int i = 0; i < count; ++i, first += period_)
                stepTo(static_cast<Cycle>((first + 0xFFFF) >> 16), static_cast<float>(levels[i]));
            return;
        }
        // Positions in output samples, kFractionBits, from buffer_[0]; the
        // delay puts each change where a band-limited step's centre falls.
        const int64_t position = static_cast<int64_t>(first >> 16) * samplesPerCycle_ +
                                 ((static_cast<int64_t>(first & 0xFFFF) * samplesPerCycle_) >> 16) + kDelay -
                                 (start_ << kFractionBits);
        const int64_t end = position + (count - 1) * positionStep_;
        const int64_t lastCell = static_cast<int64_t>(buffer_.size()) - 2;
        float* buffer = buffer_.data();
        const float gain = gain_;
        float level = level_;
        if (perOutputSample_) {
            // One level per output sample, each made to fall on its own
            // sample: a change lands whole in its cell, four at a time.
            const int64_t cell = (position + (int64_t{1} << (kFractionBits - 1))) >> kFractionBits;
            if (cell >= 0 && cell + count <= lastCell) {
                layPerSample(buffer + cell, levels, count);
                used_ = std::max(used_, cell + count + 1);
                return;
            }
        }
        // A change of `delta` `fraction` (16 bits) into cell `index`.
        auto ramp = [buffer](int64_t index, uint32_t fraction, float delta) {
            const float late = static_cast<float>(fraction) * (1.0f / 65536) * delta;
            buffer[index] += delta - late;
            buffer[index + 1] += late;
        };
        if (position >= 0 && (end >> kFractionBits) <= lastCell) {
            // The whole run in the buffer, as the player always has it.
            uint64_t at = static_cast<uint64_t>(position);
            const uint64_t step = static_cast<uint64_t>(positionStep_);
            int i = 0;
#if defined(__SSE2__)
            // Four at a time: the changes and their cells worked out side by
            // side (positions in 32 bits, 16 fraction bits), then laid in.
            if constexpr (std::is_same_v<Level, int32_t> || std::is_same_v<Level, float>) {
                const __m128 gains = _mm_set1_ps(gain);
                const __m128 perFraction = _mm_set1_ps(1.0f / 65536);
                const __m128i fractionMask = _mm_set1_epi32(0xFFFF);
                const __m128i offsets =
                    _mm_setr_epi32(0, static_cast<int32_t>(step >> 8), static_cast<int32_t>((2 * step) >> 8),
                                   static_cast<int32_t>((3 * step) >> 8));
                __m128 previous = _mm_set1_ps(level);
                alignas(16) int32_t cells[4];
                alignas(16) float early[4], late[4];
                for (; i + 4 <= count; i += 4, at += 4 * step) {
                    const __m128 next = load4(levels + i);
                    // The level before each: the last of the four before, then the first three.
                    const __m128 before = _mm_shuffle_ps(_mm_shuffle_ps(previous, next, _MM_SHUFFLE(0, 0, 3, 3)), next,
                                                         _MM_SHUFFLE(2, 1, 2, 0));
                    const __m128 delta = _mm_mul_ps(_mm_sub_ps(next, before), gains);
                    const __m128i positions = _mm_add_epi32(_mm_set1_epi32(static_cast<int32_t>(at >> 8)), offsets);
                    const __m128 fraction =
                        _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(positions, fractionMask)), perFraction);
                    const __m128 lateParts = _mm_mul_ps(fraction, delta);
                    _mm_store_ps(late, lateParts);
                    _mm_store_ps(early, _mm_sub_ps(delta, lateParts));
                    _mm_store_si128(reinterpret_cast<__m128i*>(cells), _mm_srli_epi32(positions, 16));
                    auto lay = [buffer, &cells, &early, &late](int k) {
                        buffer[cells[k]] += early[k];
                        buffer[cells[k] + 1] += late[k];
                    };
                    lay(0);
                    lay(1);
                    lay(2);
                    lay(3);
                    previous = next;
                }
                level = _mm_cvtss_f32(_mm_shuffle_ps(previous, previous, _MM_SHUFFLE(3, 3, 3, 3)));
            }
#endif
            for (; i < count; ++i, at += step) {
                const float next = static_cast<float>(levels[i]);
                ramp(static_cast<int64_t>(at >> kFractionBits), static_cast<uint32_t>(at >> 8) & 0xFFFF,
                     (next - level) * gain);
                level = next;
            }
        } else {
            // Changes before the buffer land at its start, after it at its end.
            int64_t at = position;
            for (int i = 0; i < count; ++i, at += positionStep_) {
                const float next = static_cast<float>(levels[i]);
                ramp(std::clamp<int64_t>(at >> kFractionBits, 0, lastCell), (at & kFractionMask) >> 8,
                     (next - level) * gain);
                level = next;
            }
        }
        level_ = level;
        used_ = std::max(used_, std::clamp<int64_t>(end >> kFractionBits, 0, lastCell) + 2);
    }
    // A line of one level per output sample: the levels of output samples
    // `sample` to `sample + count - 1`, each from its sampleStart() on.
    void addSampleLevels(int64_t sample, const float* levels, int count)
    {
        if (!stepped_) {
            addSamples(static_cast<uint64_t>(sampleStart(sample)) << 16, levels, count);
            return;
        }
        for (int i = 0; i < count; ++i) stepTo(sampleStart(sample + i), levels[i]);
    }
    float level() const { return level_; }
    uint32_t period() const { return period_; }
    // CPU cycles per output sample as the synthesis counts them (24
    // fraction bits): a source that averages over each output sample takes
    // its windows from this, so that they stay on the output's samples.
    uint64_t framePeriod() const { return framePeriod_; }
    // The first CPU cycle at or after output sample `sample`'s start, from
    // framePeriod(). Each 2^24 samples are whole cycles, so the count splits
    // there and no product overflows however long the song plays.
    Cycle sampleStart(int64_t sample) const
    {
        const uint64_t whole = static_cast<uint64_t>(sample) >> kFractionBits;
        const uint64_t part = static_cast<uint64_t>(sample) & static_cast<uint64_t>(kFractionMask);
        return static_cast<Cycle>(whole * framePeriod_ + ((part * framePeriod_ + kFractionMask) >> kFractionBits));
    }

    // The mixer's side. Empties the line and sets it to level 0 at time 0.
    void configure(uint32_t cpuHz, int32_t rate)
    {
        samplesPerCycle_ = (static_cast<int64_t>(rate) << kFractionBits) / cpuHz;
        if (perOutputSample_)
            period_ = static_cast<uint32_t>((static_cast<uint64_t>(cpuHz) << 16) / static_cast<uint32_t>(rate));
        positionStep_ = (static_cast<int64_t>(period_) * samplesPerCycle_) >> 16;
        framePeriod_ = ((uint64_t{1} << (2 * kFractionBits)) + static_cast<uint64_t>(samplesPerCycle_) - 1) /
                       static_cast<uint64_t>(samplesPerCycle_);
        const double sourceHz = 65536.0 * cpuHz / period_;
        stepped_ = rate - sourceHz / 2 < kFoldFloorHz;
        start_ = 0;
        used_ = 0;
        cleared_ = false;
        before_ = 0;
        level_ = 0;
        buffer_.assign(stepped_ ? 0 : BandLimitedSynth::kMaxSamples + 2 * BandLimitedSynth::kTaps, 0.0f);
    }
    // Adds the level differences of the next `count` output samples to
    // `deltas`, sharpened, and clears them. Averaging over each output
    // sample takes sinc(f / rate) off a tone; the three taps
    // (1 + 2 a) d[j] - a (d[j - 1] + d[j + 1]), a = 1/24, give most of it
    // back (at 44.1 kHz: 0.15 dB short at 10 kHz, 0.7 dB at 15 kHz, where
    // the average alone is 0.75 and 1.7 dB short). The cell after the last
    // taken is complete: no change made later reaches it.
    void takeInto(float* deltas, int count)
    {
        float* buffer = buffer_.data();
        const int taken =
            static_cast<int>(std::min<int64_t>({count, used_ + 1, static_cast<int64_t>(buffer_.size()) - 1}));
        float before = before_;
        int i = 0;
#if defined(__SSE2__)
        if (taken >= 4) {
            const __m128 centre = _mm_set1_ps(kCentre), side = _mm_set1_ps(kSide);
            __m128 previous = _mm_set1_ps(before);
            for (; i + 4 <= taken; i += 4) {
                const __m128 here = _mm_loadu_ps(buffer + i);
                const __m128 after = _mm_loadu_ps(buffer + i + 1);
                const __m128 left = _mm_shuffle_ps(_mm_shuffle_ps(previous, here, _MM_SHUFFLE(0, 0, 3, 3)), here,
                                                   _MM_SHUFFLE(2, 1, 2, 0));
                const __m128 sharpened =
                    _mm_sub_ps(_mm_mul_ps(centre, here), _mm_mul_ps(side, _mm_add_ps(left, after)));
                _mm_storeu_ps(deltas + i, _mm_add_ps(_mm_loadu_ps(deltas + i), sharpened));
                _mm_storeu_ps(buffer + i, _mm_setzero_ps());
                previous = here;
            }
            before = _mm_cvtss_f32(_mm_shuffle_ps(previous, previous, _MM_SHUFFLE(3, 3, 3, 3)));
        }
#endif
        for (; i < taken; ++i) {
            const float here = buffer[i];
            deltas[i] += kCentre * here - kSide * (before + buffer[i + 1]);
            before = here;
            buffer[i] = 0;
        }
        before_ = taken < count ? 0.0f : before;
        cleared_ = true;
    }
    // Drops the next `count` samples: the cells written beyond them move up.
    void discard(int count)
    {
        start_ += count;
        if (!cleared_ && count > 0) {
            before_ = count - 1 < used_ ? buffer_[static_cast<size_t>(count - 1)] : 0.0f;
            std::fill(buffer_.begin(), buffer_.begin() + std::min<int64_t>(count, used_), 0.0f);
        }
        cleared_ = false;
        if (used_ <= count) {
            used_ = 0;
            return;
        }
        const int64_t kept = used_ - count;
        std::copy(buffer_.begin() + count, buffer_.begin() + used_, buffer_.begin());
        std::fill(buffer_.begin() + std::max<int64_t>(kept, count), buffer_.begin() + used_, 0.0f);
        used_ = kept;
    }

private:
    // A band-limited step to `level` at `time`, as an OutputLine makes.
    void stepTo(Cycle time, float level)
    {
        if (level == level_) return;
        synth_.addStep(time, (level - level_) * gain_);
        level_ = level;
    }
    // The changes between `count` levels, from the line's level on, into
    // consecutive cells.
    template <class Level>
    void layPerSample(float* cells, const Level* levels, int count)
    {
        float level = level_;
        int i = 0;
#if defined(__SSE2__)
        if constexpr (std::is_same_v<Level, int32_t> || std::is_same_v<Level, float>) {
            const __m128 gains = _mm_set1_ps(gain_);
            __m128 previous = _mm_set1_ps(level);
            for (; i + 4 <= count; i += 4) {
                const __m128 next = load4(levels + i);
                const __m128 before = _mm_shuffle_ps(_mm_shuffle_ps(previous, next, _MM_SHUFFLE(0, 0, 3, 3)), next,
                                                     _MM_SHUFFLE(2, 1, 2, 0));
                _mm_storeu_ps(cells + i,
                              _mm_add_ps(_mm_loadu_ps(cells + i), _mm_mul_ps(_mm_sub_ps(next, before), gains)));
                previous = next;
            }
            level = _mm_cvtss_f32(_mm_shuffle_ps(previous, previous, _MM_SHUFFLE(3, 3, 3, 3)));
        }
#endif
        for (; i < count; ++i) {
            const float next = static_cast<float>(levels[i]);
            cells[i] += (next - level) * gain_;
            level = next;
        }
        level_ = level;
    }
#if defined(__SSE2__)
    static __m128 load4(const int32_t* levels)
    {
        return _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(levels)));
    }
    static __m128 load4(const float* levels) { return _mm_loadu_ps(levels); }
#endif
    static constexpr int kFractionBits = 24;
    static constexpr int64_t kFractionMask = (int64_t{1} << kFractionBits) - 1;
    static constexpr int64_t kDelay = int64_t{BandLimitedSynth::kTaps / 2 - 1} << kFractionBits;
    static constexpr float kSide = 1.0f / 24, kCentre = 1 + 2 * kSide;

    BandLimitedSynth& synth_;
    float gain_;
    uint32_t period_;
    bool perOutputSample_;
    float level_ = 0;
    bool stepped_ = true;
    int64_t samplesPerCycle_ = 0;  // output samples per CPU cycle, kFractionBits
    int64_t positionStep_ = 0;     // output samples per source sample, kFractionBits
    uint64_t framePeriod_ = 0;     // CPU cycles per output sample, kFractionBits
    int64_t start_ = 0;            // output sample held in buffer_[0]
    int64_t used_ = 0;             // cells of buffer_ that may be other than 0
    bool cleared_ = false;         // the next samples' cells taken and cleared
    float before_ = 0;             // the difference of the last sample taken
    std::vector<float> buffer_;    // level differences per output sample
};

// The mixer's sampled lines.
class SampledLines {
public:
    SampledLine& add(BandLimitedSynth& synth, float gain, uint32_t period)
    {
        return lines_.emplace_back(synth, gain, period);
    }
    void configure(uint32_t cpuHz, int32_t rate)
    {
        for (SampledLine& line : lines_) line.configure(cpuHz, rate);
    }
    // Adds every line's level differences of the next `count` samples to
    // `deltas`.
    void addTo(float* deltas, int count)
    {
        for (SampledLine& line : lines_) line.takeInto(deltas, count);
    }
    void discard(int count)
    {
        for (SampledLine& line : lines_) line.discard(count);
    }

private:
    std::deque<SampledLine> lines_;
};

}  // namespace wavora
