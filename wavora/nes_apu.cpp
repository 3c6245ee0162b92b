#include "nes_apu.h"

#include <algorithm>
#include <array>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "apu_interrupts.h"
#include "dmc_channel.h"
#include "frame_counter.h"
#include "noise_channel.h"
#include "pulse_channel.h"
#include "triangle_channel.h"

namespace wavora {

namespace {

// Each level's share of the mixer's second stage, made once.
template <size_t levels>
constexpr std::array<float, levels> shares(float divisor)
{
    std::array<float, levels> table{};
    for (size_t n = 0; n < levels; ++n) table[n] = static_cast<float>(n) / divisor;
    return table;
}

// The steps that run at every change, write and frame clock are always
// inlined: the compiler's own choice varies with the code around them, by
// up to 3 % of a render.
//
// The channels keep the time contract of sound_source.h, run one cycle
// behind the bus: a timer expiry that the hardware makes at cycle t is made
// here as the channel moves on to t + 1, so that a register write at t
// still comes before it (the contract makes a change due at the new now),
// and the change is set on the line at t.
class NesApu : public SoundChip {
public:
    explicit NesApu(const ChipContext& context)
        : mixer_(context.mixer),
          line_(context.mixer.addLine(1.0f)),
          averagedLine_(context.mixer.addSampledLine(1.0f, 0)),
          noise_(context.region),
          dmc_(context.region, context.memory),
          frame_(context.region),
          interrupts_(context.lines, frame_, dmc_)
    {
        context.memory.claimWrite(0x4000, 0x4013, *this, true);
        context.memory.claimWrite(0x4015, 0x4015, *this, true);
        context.memory.claimWrite(0x4017, 0x4017, *this, true);
        context.memory.claimRead(0x4015, 0x4015, *this);
    }

    void reset() override
    {
        pulse1_.reset();
        pulse2_.reset();
        triangle_.reset();
        noise_.reset();
        dmc_.reset();
        frame_.reset();
        time_ = pulseTime_ = 0;
        fastPeriod_ = 2 * mixer_.cyclesPerSample();
        // 32 steps a period: a twentieth of the output rate is 20 / 32 of a sample's cycles a step.
        highTriangle_ = (5 * mixer_.cyclesPerSample() + 7) / 8;
        averaged_ = false;
        windowSum_ = 0;
        windowSplit_ = false;
        carry_ = Carry{};
        pending_.clear();
        lastTriangle_ = tndOut_ = triangleOut_ = 0;
        lastNoise_ = lastDmc_ = 0;
        pulse1Out_ = pulse2Out_ = noiseOut_ = dmcOut_ = 0;
        interrupts_.reset();
    }

    void runUntil(Cycle time) override
    {
        runFrameSteps(time);
        runChannels(time);
    }

    uint8_t read(uint16_t, Cycle time) override
    {
        runUntil(time);
        const uint8_t status =
            static_cast<uint8_t>((pulse1_.length.active() ? 0x01 : 0) | (pulse2_.length.active() ? 0x02 : 0) |
                                 (triangle_.length.active() ? 0x04 : 0) | (noise_.length.active() ? 0x08 : 0) |
                                 (dmc_.active() ? 0x10 : 0) | (frame_.irq() ? 0x40 : 0) | (dmc_.irq() ? 0x80 : 0));
        frame_.clearIrq();
        interrupts_.changed();
        return status;
    }

    void write(uint16_t address, uint8_t value, Cycle time) override
    {
        // While triangle, noise and DMC are averaged, a pulse's write needs
        // only the pulses brought up to it; the others catch up later.
        runFrameSteps(time);
        const bool pulsesOnly = averaged_ && address <= 0x4007;
        if (pulsesOnly) {
            runPulses(time);
        } else {
            runChannels(time);
            settleWindow();
        }
        const int index = address & 3;
        switch (address) {
        case 0x4015:
            pulse1_.length.setEnabled(value & 0x01);
            pulse2_.length.setEnabled(value & 0x02);
            triangle_.length.setEnabled(value & 0x04);
            noise_.length.setEnabled(value & 0x08);
            dmc_.setEnabled(value & 0x10, time);
            break;
        case 0x4017:
            if (frame_.write(value, time)) clockFrame(true);
            break;
        default:  // $4000-$4013: four registers a channel
            switch ((address - 0x4000) >> 2) {
            case 0: pulse1_.write(index, value); break;
            case 1: pulse2_.write(index, value); break;
            case 2: triangle_.write(index, value); break;
            case 3: noise_.write(index, value); break;
            default: dmc_.write(index, value); break;
            }
            break;
        }
        if (!pulsesOnly) chooseWay(time);
        mix(time);
        // Only the DMC's, $4015's and $4017's writes change what the
        // interrupts and fetches will do.
        if (address >= 0x4010) interrupts_.changed();
    }

private:
    // Runs everything up to each frame step before `time` and takes its clocks.
    void runFrameSteps(Cycle time)
    {
        while (frame_.next() < time) {
            const Cycle at = frame_.next();
            runChannels(at);
            settleWindow();
            const FrameCounter::Step step = frame_.advance();
            clockFrame(step.half);
            chooseWay(at);
            mix(at);
        }
    }

    void clockFrame(bool half)
    {
        pulse1_.clockQuarterFrame();
        pulse2_.clockQuarterFrame();
        triangle_.clockQuarterFrame();
        noise_.clockQuarterFrame();
        if (!half) return;
        pulse1_.clockHalfFrame();
        pulse2_.clockHalfFrame();
        triangle_.clockHalfFrame();
        noise_.clockHalfFrame();
    }

    // Runs the channels up to `to`: in step (each change in time order, so
    // that the non-linear mix sees every combination at its time), or with
    // triangle, noise and DMC averaged (chooseWay).
    void runChannels(Cycle to)
    {
        if (to <= time_) return;
        if (averaged_) {
            runPulses(to);
            runAveraged(to);
            flushAveraged();
        } else {
            runStepped(to);
            pulseTime_ = to;
        }
        time_ = to;
    }

    // Whether one of triangle, noise and DMC is heard and changes faster
    // than half the output rate: its single steps are then beyond what the
    // output shows, and only its level averaged over each output sample is
    // heard. While one is, the three are taken that way together (their
    // mix is not linear), on the averaged line; the pulses keep their
    // band-limited steps on the main line. A triangle above a twentieth of
    // the output rate keeps the steps of all three: averaged, its harmonics
    // above half the rate would fold back louder than -40 dB; so does a DMC
    // faster than the output rate (below 33 kHz), whose samples can hold
    // sound above half the rate.
    bool averagingNeeded() const
    {
        const bool triangle = triangle_.sounding();
        if (triangle && triangle_.timer.period < highTriangle_) return false;
        if (dmc_.running() && dmc_.timer.period < fastPeriod_ / 2) return false;
        return (triangle && triangle_.timer.period < fastPeriod_) ||
               (noise_.sounding() && noise_.timer.period < fastPeriod_) ||
               (dmc_.running() && dmc_.timer.period < fastPeriod_);
    }

    // Takes the way averagingNeeded() asks for at `time`, a write's or a
    // frame clock's, with every channel run up to it. Which channels sound,
    // and how fast, changes only there (a DMC sample that ends in between
    // is taken on in the way chosen), so the way changes at the same cycles
    // however the song's time is cut into calls.
    [[gnu::always_inline]] void chooseWay(Cycle time)
    {
        const bool fast = averagingNeeded();
        if (fast == averaged_) return;
        if (fast) {
            startAveraging();
        } else {
            stopAveraging(time);
            flushAveraged();
        }
    }

    // The output sample windows: window k starts on the bus where the
    // averaged line's output sample k does (its sampleStart), so that each
    // averaged level falls on one output sample however long the song
    // plays; in the channels' time one cycle later.
    Cycle busStart(int64_t window) const { return averagedLine_.sampleStart(window); }
    Cycle windowStart(int64_t window) const { return window ? busStart(window) + 1 : 0; }

    // From time_ on the main line carries the pulses alone (from the cycle
    // before on the bus). The window under way counts the averaged channels
    // from time_.
    void startAveraging()
    {
        averaged_ = true;
        pulseTime_ = time_;
        // time_ * 2^24 / framePeriod, in two parts so that no song is too long for it
        const uint64_t framePeriod = averagedLine_.framePeriod(), now = static_cast<uint64_t>(time_);
        window_ = static_cast<int64_t>((now / framePeriod << 24) + ((now % framePeriod) << 24) / framePeriod);
        while (windowStart(window_) > time_) --window_;
        while (windowStart(window_ + 1) <= time_) ++window_;
        windowSum_ = 0;
        windowSplit_ = true;  // before time_ the window's share is on the main line
        pendingFirst_ = window_;
        pulse1Out_ = pulse1_.output();
        pulse2Out_ = pulse2_.output();
        line_.set(std::max<Cycle>(time_ - 1, 0), kPulseTable[pulse1Out_ + pulse2Out_]);
    }

    // At `time` the window under way ends with what it has counted, the
    // averaged line goes to 0 at the next, and the main line takes the
    // three back (on the bus, from the cycle before).
    void stopAveraging(Cycle time)
    {
        averaged_ = false;
        pending_.push_back(windowSum_ / windowLength());
        pending_.push_back(0.0f);
        windowSum_ = 0;
        windowSplit_ = false;
        mix(time - 1);
    }

    void flushAveraged()
    {
        if (pending_.empty()) return;
        averagedLine_.addSampleLevels(pendingFirst_, pending_.data(), static_cast<int>(pending_.size()));
        pendingFirst_ += static_cast<int64_t>(pending_.size());
        pending_.clear();
    }

    // The pulses' changes up to `to`, on the main line.
    void runPulses(Cycle to)
    {
        if (to <= pulseTime_) return;
        Cycle now1 = pulseTime_, now2 = pulseTime_;
        Cycle next1 = now1 + pulse1_.untilChange(), next2 = now2 + pulse2_.untilChange();
        for (;;) {
            const Cycle at = std::min(next1, next2);
            if (at > to) break;
            if (next1 == at) {
                now1 = at;
                next1 = at + pulse1_.advanceToChange();
            } else {
                now2 = at;
                next2 = at + pulse2_.advanceToChange();
            }
            pulse1Out_ = pulse1_.output();
            pulse2Out_ = pulse2_.output();
            line_.set(at - 1, kPulseTable[pulse1Out_ + pulse2Out_]);
        }
        pulse1_.advance(static_cast<uint32_t>(to - now1));
        pulse2_.advance(static_cast<uint32_t>(to - now2));
        pulseTime_ = to;
    }

    // Triangle, noise and DMC up to `to`, window by window: each window (or
    // its part between two writes or frame clocks) gives the mix of the
    // three's averages over it. The noise takes only two values, so its
    // share at its volume mixes exactly; triangle and DMC enter the mix as
    // their averages, which is exact while they hold and otherwise off only
    // by their spread within one output sample.
    void runAveraged(Cycle to)
    {
        // The stretches: to the end of each window before `to`, then to `to`.
        const uint64_t period = averagedLine_.framePeriod();
        const int64_t origin = window_ & ~static_cast<int64_t>(kFrameMask);  // counted from here, as sampleStart counts
        const Cycle originStart = busStart(origin) + 1;
        uint64_t next = static_cast<uint64_t>(window_ + 1 - origin) * period + kFrameMask;  // window ends, rounded up
        const size_t most = static_cast<size_t>((to - time_) / std::max<uint64_t>(period >> 24, 1) + 2);
        if (lengths_.size() < most) {
            lengths_.resize(most);
            triangleSums_.resize(most);
            dmcSums_.resize(most);
            noiseSums_.resize(most);
        }
        uint32_t* const lengths = lengths_.data();
        int count = 0;
        Cycle from = time_;
        Cycle end = originStart + static_cast<Cycle>(next >> 24);
        for (; end < to; end = originStart + static_cast<Cycle>(next >> 24)) {
            lengths[count++] = static_cast<uint32_t>(end - from);
            from = end;
            next += period;
        }
        const bool lastEndsWindow = end == to;
        lengths[count++] = static_cast<uint32_t>(to - from);
        float* const triangle = triangleSums_.data();
        float* const dmc = dmcSums_.data();
        float* const noise = noiseSums_.data();
        triangle_.levelSums(lengths, count, triangle);
        dmc_.levelSums(lengths, count, dmc);
        const bool noisy = noise_.sounding();
        if (noisy)
            noise_.soundingCycles(lengths, count, noise);
        else
            noise_.advance(static_cast<uint32_t>(to - time_));
        // What earlier calls ran of the window under way joins the first
        // stretch, and a last one that does not end its window waits for
        // the next call: the mix of a window does not depend on where the
        // song's time is cut into calls.
        triangle[0] += carry_.triangle;
        dmc[0] += carry_.dmc;
        noise[0] += carry_.noise;
        lengths[0] += carry_.length;
        const int mixed = lastEndsWindow ? count : count - 1;
        carry_ =
            lastEndsWindow ? Carry{} : Carry{triangle[mixed], dmc[mixed], noisy ? noise[mixed] : 0.0f, lengths[mixed]};
        // The mix of each stretch, in place of the triangle's sums.
        float* const levels = triangle;
        mixStretches(triangle, dmc, noise, lengths, mixed, noisy);
        // Whole windows give their level; one that a write or a frame clock
        // has split adds its parts up.
        int i = 0;
        if (windowSplit_ && mixed > 0) {
            pending_.push_back((windowSum_ + levels[0] * static_cast<float>(lengths[0])) / windowLength());
            windowSum_ = 0;
            windowSplit_ = false;
            ++window_;
            i = 1;
        }
        pending_.insert(pending_.end(), levels + i, levels + mixed);
        window_ += mixed - i;
    }

    // Before a write or a frame clock changes what the averaged channels
    // do: the part of the window under way run so far is mixed as things
    // stood.
    void settleWindow()
    {
        if (carry_.length == 0) return;
        float triangle = carry_.triangle;
        const float dmc = carry_.dmc, noise = carry_.noise;
        mixStretches(&triangle, &dmc, &noise, &carry_.length, 1, noise_.sounding());
        windowSum_ += triangle * static_cast<float>(carry_.length);
        windowSplit_ = true;
        carry_ = Carry{};
    }

    float windowLength() const { return static_cast<float>(windowStart(window_ + 1) - windowStart(window_)); }

    // The mix of `count` stretches from their level sums, into `triangle`.
    void mixStretches(float* triangle, const float* dmc, const float* noise, const uint32_t* lengths, int count,
                      bool noisy) const
    {
        if (noisy) {
            mixWithNoise(triangle, dmc, noise, lengths, kNoiseShare[noise_.volume()], triangle, count);
            return;
        }
        for (int i = 0; i < count; ++i)
            triangle[i] = tndOf((triangle[i] * kTriangleShare + dmc[i] * kDmcStep) / static_cast<float>(lengths[i]));
    }

    static float tndOf(float tnd) { return 159.79f * tnd / (1.0f + 100.0f * tnd); }

    // Each stretch's mix from the triangle's and DMC's level sums, the
    // noise's cycles at its volume and the stretch's length: the second
    // stage for the noise quiet and loud, weighed by its share, both with
    // one division.
    static void mixWithNoise(const float* triangle, const float* dmc, const float* noise, const uint32_t* lengths,
                             float noiseShare, float* levels, int count)
    {
        int i = 0;
#if defined(__SSE2__)
        const __m128 one = _mm_set1_ps(1.0f), hundred = _mm_set1_ps(100.0f), top = _mm_set1_ps(159.79f);
        const __m128 triangleShare = _mm_set1_ps(kTriangleShare), dmcStep = _mm_set1_ps(kDmcStep);
        const __m128 loudness = _mm_set1_ps(noiseShare);
        for (; i + 4 <= count; i += 4) {
            const __m128 perCycle =
                _mm_div_ps(one, _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lengths + i))));
            const __m128 quiet = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(triangle + i), triangleShare),
                                                       _mm_mul_ps(_mm_loadu_ps(dmc + i), dmcStep)),
                                            perCycle);
            const __m128 loud = _mm_add_ps(quiet, loudness);
            const __m128 quietBelow = _mm_add_ps(one, _mm_mul_ps(hundred, quiet));
            const __m128 loudBelow = _mm_add_ps(one, _mm_mul_ps(hundred, loud));
            const __m128 scale = _mm_div_ps(top, _mm_mul_ps(quietBelow, loudBelow));
            const __m128 quietLevel = _mm_mul_ps(_mm_mul_ps(quiet, loudBelow), scale);
            const __m128 loudLevel = _mm_mul_ps(_mm_mul_ps(loud, quietBelow), scale);
            const __m128 share = _mm_mul_ps(_mm_loadu_ps(noise + i), perCycle);
            _mm_storeu_ps(levels + i, _mm_add_ps(quietLevel, _mm_mul_ps(share, _mm_sub_ps(loudLevel, quietLevel))));
        }
#endif
        for (; i < count; ++i) {
            const float perCycle = 1.0f / static_cast<float>(lengths[i]);
            const float quiet = (triangle[i] * kTriangleShare + dmc[i] * kDmcStep) * perCycle;
            const float loud = quiet + noiseShare;
            const float quietBelow = 1.0f + 100.0f * quiet, loudBelow = 1.0f + 100.0f * loud;
            const float scale = 159.79f / (quietBelow * loudBelow);
            const float quietLevel = quiet * loudBelow * scale;
            levels[i] = quietLevel + noise[i] * perCycle * (loud * quietBelow * scale - quietLevel);
        }
    }

    // Every channel's changes up to `to` in time order, each channel
    // moved on only to its own changes; the mix takes each at its time.
    [[gnu::always_inline]] void runStepped(Cycle to)
    {
        enum { Pulse1, Pulse2, Triangle, Noise, Dmc, kChannels };
        Cycle now[kChannels] = {time_, time_, time_, time_, time_};
        Cycle next[kChannels] = {
            time_ + pulse1_.untilChange(), time_ + pulse2_.untilChange(), time_ + triangle_.untilChange(),
            time_ + noise_.untilChange(),  time_ + dmc_.untilChange(),
        };
        // The outputs as noted stand: every change of state (a write, a
        // frame clock, the end of averaging) is followed by a mix.
        for (;;) {
            int which = 0;
            for (int channel = 1; channel < kChannels; ++channel)
                if (next[channel] < next[which]) which = channel;
            const Cycle at = next[which];
            if (at > to) break;
            now[which] = at;
            switch (which) {
            case Pulse1:
                next[Pulse1] = at + pulse1_.advanceToChange();
                pulse1Out_ = pulse1_.output();
                mixOutputs(at - 1);
                break;
            case Pulse2:
                next[Pulse2] = at + pulse2_.advanceToChange();
                pulse2Out_ = pulse2_.output();
                mixOutputs(at - 1);
                break;
            case Triangle:
                next[Triangle] = at + triangle_.advanceToChange();
                triangleOut_ = triangle_.output();
                mixOutputs(at - 1);
                break;
            case Noise:
                next[Noise] = at + noise_.advanceToChange();
                if (noise_.output() != noiseOut_) {
                    noiseOut_ = noise_.output();
                    mixOutputs(at - 1);
                }
                break;
            default:
                next[Dmc] = at + dmc_.advanceToChange();
                if (dmc_.output() != dmcOut_) {
                    dmcOut_ = dmc_.output();
                    mixOutputs(at - 1);
                }
                break;
            }
        }
        pulse1_.advance(static_cast<uint32_t>(to - now[Pulse1]));
        pulse2_.advance(static_cast<uint32_t>(to - now[Pulse2]));
        triangle_.advance(static_cast<uint32_t>(to - now[Triangle]));
        noise_.advance(static_cast<uint32_t>(to - now[Noise]));
        dmc_.advance(static_cast<uint32_t>(to - now[Dmc]));
    }

    // The hardware's mixer: pulses through one non-linear stage, triangle,
    // noise and DMC through another; while the three are averaged, the
    // pulses' alone.
    [[gnu::always_inline]] void mix(Cycle time)
    {
        pulse1Out_ = pulse1_.output();
        pulse2Out_ = pulse2_.output();
        if (averaged_) {
            line_.set(time, kPulseTable[pulse1Out_ + pulse2Out_]);
            return;
        }
        triangleOut_ = triangle_.output();
        noiseOut_ = noise_.output();
        dmcOut_ = dmc_.output();
        mixOutputs(time);
    }

    // The mix of the outputs as last noted, in step.
    [[gnu::always_inline]] void mixOutputs(Cycle time)
    {
        if (triangleOut_ != lastTriangle_ || noiseOut_ != lastNoise_ || dmcOut_ != lastDmc_) {
            lastTriangle_ = triangleOut_;
            lastNoise_ = noiseOut_;
            lastDmc_ = dmcOut_;
            const float tnd = triangleOut_ / 8227.0f + kNoiseShare[noiseOut_] + kDmcShare[dmcOut_];
            tndOut_ = tndOf(tnd);  // = 159.79 / (1 / tnd + 100)
        }
        line_.set(time, kPulseTable[pulse1Out_ + pulse2Out_] + tndOut_);
    }

    // The second stage's weights of one triangle and one DMC step (as
    // multipliers, for the averaged mix).
    static constexpr float kTriangleShare = 1.0f / 8227, kDmcStep = 1.0f / 22638;
    static constexpr uint64_t kFrameMask = (uint64_t{1} << 24) - 1;  // rounds a window's end up to a whole cycle
    static constexpr std::array<float, 16> kNoiseShare = shares<16>(12241.0f);
    static constexpr std::array<float, 128> kDmcShare = shares<128>(22638.0f);

    static constexpr std::array<float, 31> kPulseTable = [] {
        std::array<float, 31> table{};
        for (int n = 1; n < 31; ++n) table[n] = 95.88f / (8128.0f / n + 100.0f);
        return table;
    }();

    // The level sums of a stretch.
    struct Carry {
        float triangle = 0, dmc = 0, noise = 0;
        uint32_t length = 0;
    };

    Mixer& mixer_;
    OutputLine& line_;
    SampledLine& averagedLine_;
    PulseChannel pulse1_{true};
    PulseChannel pulse2_{false};
    TriangleChannel triangle_;
    NoiseChannel noise_;
    DmcChannel dmc_;
    FrameCounter frame_;
    ApuInterrupts interrupts_;
    Cycle time_ = 0;       // the channels have run up to here
    Cycle pulseTime_ = 0;  // and the pulses up to here, ahead while the others are averaged
    uint8_t pulse1Out_ = 0;
    uint8_t pulse2Out_ = 0;
    float triangleOut_ = 0;
    uint8_t noiseOut_ = 0;
    uint8_t dmcOut_ = 0;
    float lastTriangle_ = 0;
    int lastNoise_ = 0;
    int lastDmc_ = 0;
    float tndOut_ = 0;
    uint32_t fastPeriod_ = 2;        // timer periods below this are averaged: two output samples' cycles
    uint32_t highTriangle_ = 1;      // triangle timer periods below this keep their steps
    bool averaged_ = false;          // triangle, noise and DMC on the averaged line
    int64_t window_ = 0;             // the output sample window under way
    float windowSum_ = 0;            // its level summed cycle by cycle over the parts settled
    bool windowSplit_ = false;       // a part of it is settled (or on the main line)
    Carry carry_;                    // the part of it run but not yet mixed
    int64_t pendingFirst_ = 0;       // the window of pending_[0]
    std::vector<float> pending_;     // averaged levels not yet on the line
    std::vector<uint32_t> lengths_;  // the stretches of one call
    std::vector<float> triangleSums_, dmcSums_, noiseSums_;  // what each channel gives in them
};

}  // namespace

std::unique_ptr<SoundChip> makeNesApu(const ChipContext& context) { return std::make_unique<NesApu>(context); }

}  // namespace wavora
