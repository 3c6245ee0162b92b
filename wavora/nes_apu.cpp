#include "nes_apu.h"

#include <algorithm>
#include <array>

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

class NesApu : public SoundChip {
public:
    explicit NesApu(const ChipContext& context)
        : line_(context.mixer.addLine(1.0f)),
          noise_(context.region),
          dmc_(context.region, context.memory),
          frame_(context.region)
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
        time_ = 0;
        lastTriangle_ = tndOut_ = triangleOut_ = 0;
        lastNoise_ = lastDmc_ = 0;
        pulse1Out_ = pulse2Out_ = noiseOut_ = dmcOut_ = 0;
    }

    void runUntil(Cycle time) override
    {
        while (frame_.next() < time) {
            const Cycle at = frame_.next();
            runChannels(at);
            const FrameCounter::Step step = frame_.advance();
            clockFrame(step.half);
            mix(at);
        }
        runChannels(time);
    }

    uint8_t read(uint16_t, Cycle time) override
    {
        runUntil(time);
        const uint8_t status = static_cast<uint8_t>(
            (pulse1_.length.active() ? 0x01 : 0) | (pulse2_.length.active() ? 0x02 : 0) |
            (triangle_.length.active() ? 0x04 : 0) | (noise_.length.active() ? 0x08 : 0) |
            (dmc_.active() ? 0x10 : 0) | (frame_.irq() ? 0x40 : 0) | (dmc_.irq() ? 0x80 : 0));
        frame_.clearIrq();
        return status;
    }

    void write(uint16_t address, uint8_t value, Cycle time) override
    {
        runUntil(time);
        const int index = address & 3;
        switch (address) {
        case 0x4000: case 0x4001: case 0x4002: case 0x4003: pulse1_.write(index, value); break;
        case 0x4004: case 0x4005: case 0x4006: case 0x4007: pulse2_.write(index, value); break;
        case 0x4008: case 0x4009: case 0x400A: case 0x400B: triangle_.write(index, value); break;
        case 0x400C: case 0x400D: case 0x400E: case 0x400F: noise_.write(index, value); break;
        case 0x4010: case 0x4011: case 0x4012: case 0x4013: dmc_.write(index, value); break;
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
        default: break;
        }
        mix(time);
    }

private:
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

    // Runs the channels in step with each other up to `to`: each timer
    // expiry that can change a channel's output is taken in time order, so
    // the non-linear mix sees every combination at its time. Which channels
    // can sound changes only with writes and frame clocks, which fall
    // between calls; the others just pass their expiries.
    void runChannels(Cycle to)
    {
        if (to <= time_) return;
        enum { Pulse1, Pulse2, Triangle, Noise, Dmc, kChannels };
        Cycle next[kChannels] = {
            pulse1_.sounding() ? pulse1_.nextChange() : kNever,
            pulse2_.sounding() ? pulse2_.nextChange() : kNever,
            triangle_.sounding() ? triangle_.timer.next : kNever,
            noise_.sounding() ? noise_.timer.next : kNever,
            dmc_.running() ? dmc_.timer.next : kNever,
        };
        const bool dmcRunning = next[Dmc] != kNever;
        pulse1Out_ = pulse1_.output();
        pulse2Out_ = pulse2_.output();
        triangleOut_ = triangle_.output();
        noiseOut_ = noise_.output();
        dmcOut_ = dmc_.output();
        for (;;) {
            int which = 0;
            for (int channel = 1; channel < kChannels; ++channel)
                if (next[channel] < next[which]) which = channel;
            const Cycle at = next[which];
            if (at >= to) break;
            switch (which) {
            case Pulse1:
                pulse1_.advanceToChange();
                next[Pulse1] = pulse1_.nextChange();
                pulse1Out_ = pulse1_.output();
                mixOutputs(at);
                break;
            case Pulse2:
                pulse2_.advanceToChange();
                next[Pulse2] = pulse2_.nextChange();
                pulse2Out_ = pulse2_.output();
                mixOutputs(at);
                break;
            case Triangle:
                triangle_.clockTimer();
                next[Triangle] = triangle_.timer.next;
                triangleOut_ = triangle_.output();
                mixOutputs(at);
                break;
            case Noise: {
                // Runs the shift register up to the next event of another
                // channel, so that changes still reach the mix in time order.
                Cycle limit = to;
                for (int channel = 0; channel < kChannels; ++channel)
                    if (channel != Noise) limit = std::min(limit, next[channel]);
                limit = std::max(limit, at + 1);  // a tie still shifts once
                const Cycle change = noise_.shiftUntilChange(limit);
                if (change != kNever) {
                    noiseOut_ = noise_.output();
                    mixOutputs(change);
                }
                next[Noise] = noise_.timer.next;
                break;
            }
            default: {
                dmc_.clockTimer();
                next[Dmc] = dmc_.timer.next;
                if (dmc_.output() != dmcOut_) {
                    dmcOut_ = dmc_.output();
                    mixOutputs(at);
                }
                break;
            }
            }
        }
        pulse1_.skipTo(to);
        pulse2_.skipTo(to);
        triangle_.skipTo(to);
        noise_.skipTo(to);
        if (!dmcRunning) dmc_.skipTo(to);
        time_ = to;
    }

    // The hardware's mixer: pulses through one non-linear stage, triangle,
    // noise and DMC through another.
    void mix(Cycle time)
    {
        pulse1Out_ = pulse1_.output();
        pulse2Out_ = pulse2_.output();
        triangleOut_ = triangle_.output();
        noiseOut_ = noise_.output();
        dmcOut_ = dmc_.output();
        mixOutputs(time);
    }

    // The mix of the outputs as last noted.
    void mixOutputs(Cycle time)
    {
        if (triangleOut_ != lastTriangle_ || noiseOut_ != lastNoise_ || dmcOut_ != lastDmc_) {
            lastTriangle_ = triangleOut_;
            lastNoise_ = noiseOut_;
            lastDmc_ = dmcOut_;
            const float tnd = triangleOut_ / 8227.0f + kNoiseShare[noiseOut_] + kDmcShare[dmcOut_];
            tndOut_ = 159.79f * tnd / (1.0f + 100.0f * tnd);  // = 159.79 / (1 / tnd + 100)
        }
        line_.set(time, kPulseTable[pulse1Out_ + pulse2Out_] + tndOut_);
    }

    static constexpr std::array<float, 16> kNoiseShare = shares<16>(12241.0f);
    static constexpr std::array<float, 128> kDmcShare = shares<128>(22638.0f);

    static constexpr std::array<float, 31> kPulseTable = [] {
        std::array<float, 31> table{};
        for (int n = 1; n < 31; ++n) table[n] = 95.88f / (8128.0f / n + 100.0f);
        return table;
    }();

    OutputLine& line_;
    PulseChannel pulse1_{true};
    PulseChannel pulse2_{false};
    TriangleChannel triangle_;
    NoiseChannel noise_;
    DmcChannel dmc_;
    FrameCounter frame_;
    Cycle time_ = 0;
    uint8_t pulse1Out_ = 0;
    uint8_t pulse2Out_ = 0;
    float triangleOut_ = 0;
    uint8_t noiseOut_ = 0;
    uint8_t dmcOut_ = 0;
    float lastTriangle_ = 0;
    int lastNoise_ = 0;
    int lastDmc_ = 0;
    float tndOut_ = 0;
};

}  // namespace

std::unique_ptr<SoundChip> makeNesApu(const ChipContext& context)
{
    return std::make_unique<NesApu>(context);
}

}  // namespace wavora
