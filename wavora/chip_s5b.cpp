#include "chip_s5b.h"

#include <algorithm>
#include <bit>

#include "chip_runner.h"

namespace wavora {

namespace {

// The DAC's 32 levels, 1.5 dB apart, 65536 at the top; levels 0 and 1 are
// silent. Made once by round(65536 * 10^((level - 31) * 1.5 / 20)).
constexpr int32_t dacLevel[32] = {0,     0,     438,   521,   619,   735,   874,   1039,  1234,  1467, 1744,
                                  2072,  2463,  2927,  3479,  4135,  4915,  5841,  6942,  8250,  9806, 11654,
                                  13851, 16462, 19565, 23253, 27636, 32846, 39037, 46396, 55142, 65536};

// A period register of 0 counts like 1.
constexpr uint32_t atLeastOne(uint32_t period) { return period ? period : 1; }

// The longest stretch handled at once, in generator clocks.
constexpr uint32_t maxTicks = 4096;

}  // namespace

void Sunsoft5b::write(uint16_t address, uint8_t value)
{
    if (address == 0xC000) {
        select_ = value & 0x0F;
        writable_ = (value & 0xF0) == 0;
    } else if (address == 0xE000 && writable_) {
        runCounters(kAllCounters);
        writeRegister(select_, value);
        listen();
        mixLevels();
        settle();
    }
}

void Sunsoft5b::writeRegister(uint8_t reg, uint8_t value)
{
    regs_[reg] = value;
    switch (reg) {
    case 0x00:
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05: {
        const int channel = reg / 2;
        setPeriod(tone_[channel], atLeastOne(regs_[2 * channel] | ((regs_[2 * channel + 1] & 0x0F) << 8)));
        break;
    }
    case 0x06: setPeriod(noise_, atLeastOne(regs_[0x06] & 0x1F)); break;
    case 0x0B:
    case 0x0C: setPeriod(envelope_, atLeastOne(regs_[0x0B] | (regs_[0x0C] << 8))); break;
    case 0x0D:
        envelopeStep_ = 0;
        envelope_.next = clocks_ + envelope_.period;  // its count starts again from 0
        envelopeHeld_ = false;
        envelopeRising_ = value & 0x04;
        envelopeLevel_ = envelopeRising_ ? 0 : 31;
        break;
    default: break;
    }
}

// A new period keeps the clocks counted since the counter last started
// again; a counter already past a shortened period fires on the next clock.
void Sunsoft5b::setPeriod(Counter& counter, uint32_t period)
{
    const uint32_t counted = counter.period - uint32_t(counter.next - clocks_);
    counter.period = period;
    counter.next = clocks_ + (counted + 1 >= period ? 1 : period - counted);
}

// How often the counter has reached its period by now, and its next time.
uint64_t Sunsoft5b::firesDue(Counter& counter) const
{
    if (counter.next > clocks_) return 0;
    const uint64_t late = clocks_ - counter.next;
    const uint64_t fires = late < counter.period ? 1 : 1 + late / counter.period;
    counter.next += fires * counter.period;
    return fires;
}

// Each channel's level from its volume register, and which counters can
// change the output: a tone whose channel is heard (volume above 0 or
// following the envelope) with the tone on, the noise while such a channel
// takes it, the envelope while a channel follows it.
void Sunsoft5b::listen()
{
    const uint8_t mixer = regs_[0x07];
    heard_ = 0;
    followsEnvelope_ = 0;
    for (int c = 0; c < 3; ++c) {
        const uint8_t volume = regs_[8 + c];
        fixedLevel_[c] = dacLevel[((volume & 0x0F) << 1) | 1];
        if (volume & 0x10) followsEnvelope_ |= uint8_t(1 << c);
        if (!(volume & 0x1F)) continue;
        if (!(mixer & (1 << c))) heard_ |= uint8_t(1 << c);
        if (!(mixer & (8 << c))) heard_ |= kNoise;
        if (volume & 0x10) heard_ |= kEnvelope;
    }
}

// Brings the chosen counters up to the present clock. The others are
// brought up to date before the next register write: a tone only flips
// its state, so what counts is how often it fired, and the envelope's
// steps can as well be made late. Noise nobody hears is random all the
// same: its register is left as it is until a channel listens again.
void Sunsoft5b::runCounters(uint8_t which)
{
    for (unsigned tones = which & 0x07; tones; tones &= tones - 1) {
        const int c = std::countr_zero(tones);
        if (firesDue(tone_[c]) & 1) toneHigh_ ^= uint8_t(1 << c);
    }
    if (which & kNoise) {
        const uint64_t steps = firesDue(noise_);
        if (heard_ & kNoise) {
            for (uint64_t n = steps; n > 0; --n) {
                noiseHalf_ = !noiseHalf_;
                // 17-bit shift register with taps at bits 16 and 13, stepping every second period.
                if (!noiseHalf_) lfsr_ = (lfsr_ >> 1) | (((lfsr_ ^ (lfsr_ >> 3)) & 1) << 16);
            }
        }
    }
    // A repeating envelope comes back to the same step every 64 steps; any
    // other shape holds after at most 32.
    if (which & kEnvelope) {
        uint64_t steps = firesDue(envelope_);
        if ((regs_[0x0D] & 0x09) == 0x08) steps %= 64;
        if (steps == 0) return;
        for (; steps > 0 && !envelopeHeld_; --steps) clockEnvelope();
        mixLevels();
    }
}

// The output for each set of sounding channels, each at its volume or at
// the envelope's level. The channels are summed linearly; the board's
// amplifier, which the notes say turns non-linear when loud, is not
// modelled (its study is unfinished).
void Sunsoft5b::mixLevels()
{
    int32_t level[3];
    for (int c = 0; c < 3; ++c) level[c] = (followsEnvelope_ & (1 << c)) ? dacLevel[envelopeLevel_] : fixedLevel_[c];
    for (unsigned sounding = 0; sounding < 8; ++sounding)
        mixes_[sounding] =
            (sounding & 1 ? level[0] : 0) + (sounding & 2 ? level[1] : 0) + (sounding & 4 ? level[2] : 0);
}

// The output of the present state, and the next clock at which it can
// change (the longest stretch handled at once is the longest tone period).
void Sunsoft5b::settle()
{
    // A channel sounds while both its tone and its noise pass ($07 bits set
    // to 1 switch a source off and let it pass).
    const uint8_t mixer = regs_[0x07];
    output_ = mixes_[(toneHigh_ | mixer) & ((lfsr_ & 1) ? 0x07 : mixer >> 3) & 0x07];
    uint64_t soonest = clocks_ + maxTicks;
    for (unsigned tones = heard_ & 0x07; tones; tones &= tones - 1)
        soonest = std::min(soonest, tone_[std::countr_zero(tones)].next);
    if (heard_ & kNoise) soonest = std::min(soonest, noise_.next);
    if ((heard_ & kEnvelope) && !envelopeHeld_) soonest = std::min(soonest, envelope_.next);
    soonest_ = soonest;
}

uint32_t Sunsoft5b::untilChange() const { return tickCount_ + uint32_t(soonest_ - clocks_ - 1) * tick; }

void Sunsoft5b::advance(uint32_t cycles)
{
    if (cycles < tickCount_) {
        tickCount_ -= cycles;
        return;
    }
    clocks_ += 1 + (cycles - tickCount_) / tick;
    tickCount_ = tick - (cycles - tickCount_) % tick;
    if (clocks_ < soonest_) return;  // nothing heard has changed
    runCounters(heard_);
    settle();
}

// Shape bits of $0D: 8 = continue, 4 = attack (rise), 2 = alternate, 1 = hold.
void Sunsoft5b::clockEnvelope()
{
    if (envelopeHeld_) return;
    const uint8_t shape = regs_[0x0D];
    if (++envelopeStep_ == 32) {
        envelopeStep_ = 0;
        if (!(shape & 0x08)) {
            envelopeHeld_ = true;
            envelopeLevel_ = 0;
            return;
        }
        if (shape & 0x01) {
            envelopeHeld_ = true;
            const bool top = envelopeRising_ != bool(shape & 0x02);
            envelopeLevel_ = top ? 31 : 0;
            return;
        }
        if (shape & 0x02) envelopeRising_ = !envelopeRising_;
    }
    envelopeLevel_ = envelopeRising_ ? envelopeStep_ : 31 - envelopeStep_;
}

namespace {

// One channel at full level swings 0.49, 3.3 times a NES pulse at volume
// 15 (0.149): the chip is documented only as "very loud"; this is how the
// usual players balance it.
constexpr float kSunsoft5bFull = 0.49f;

class Sunsoft5bChip : public CoreChip<Sunsoft5b> {
public:
    explicit Sunsoft5bChip(const ChipContext& context) : CoreChip(context.mixer.addLine(kSunsoft5bFull / 65536))
    {
        context.memory.claimWrite(0xC000, 0xC000, *this, true);
        context.memory.claimWrite(0xE000, 0xE000, *this, true);
    }
};

}  // namespace

std::unique_ptr<SoundChip> makeSunsoft5b(const ChipContext& context)
{
    return std::make_unique<Sunsoft5bChip>(context);
}

}  // namespace wavora
