#include "chip_s5b.h"

#include <algorithm>

#include "chip_runner.h"

namespace wavora {

namespace {

// The DAC's 32 levels, 1.5 dB apart, 65536 at the top; levels 0 and 1 are
// silent. Made once by round(65536 * 10^((level - 31) * 1.5 / 20)).
constexpr int32_t dacLevel[32] = {0,     0,     438,   521,   619,   735,   874,   1039,  1234,  1467,  1744,
                                  2072,  2463,  2927,  3479,  4135,  4915,  5841,  6942,  8250,  9806,  11654,
                                  13851, 16462, 19565, 23253, 27636, 32846, 39037, 46396, 55142, 65536};

// A period register of 0 counts like 1.
constexpr uint32_t atLeastOne(uint32_t period) { return period ? period : 1; }

// Generator clocks until a counter at `count` reaches `period`: a counter
// already past a shortened period fires on the next clock.
constexpr uint32_t ticksUntil(uint32_t count, uint32_t period) { return count + 1 >= period ? 1 : period - count; }

// Runs a counter `ticks` clocks on; returns how often it reached its period
// (and started again from 0).
uint32_t countOn(uint32_t& count, uint32_t period, uint32_t ticks) {
    if (count >= period) count = period - 1;
    count += ticks;
    if (count < period) return 0;
    if (count < 2 * period) {
        count -= period;
        return 1;
    }
    const uint32_t events = count / period;
    count %= period;
    return events;
}

// The longest stretch handled at once, in generator clocks: the longest
// tone period, so that every catching-up loop stays short.
constexpr uint32_t maxTicks = 4096;

}  // namespace

void Sunsoft5b::write(uint16_t address, uint8_t value) {
    if (address == 0xC000) {
        select_ = value & 0x0F;
        writable_ = (value & 0xF0) == 0;
    } else if (address == 0xE000 && writable_) {
        writeRegister(select_, value);
    }
}

void Sunsoft5b::writeRegister(uint8_t reg, uint8_t value) {
    regs_[reg] = value;
    if (reg == 0x0D) {
        envelopeStep_ = 0;
        envelopeCount_ = 0;
        envelopeHeld_ = false;
        envelopeRising_ = value & 0x04;
        envelopeLevel_ = envelopeRising_ ? 0 : 31;
    }
}

uint32_t Sunsoft5b::tonePeriod(int channel) const {
    return atLeastOne(regs_[2 * channel] | ((regs_[2 * channel + 1] & 0x0F) << 8));
}
uint32_t Sunsoft5b::noisePeriod() const { return atLeastOne(regs_[0x06] & 0x1F); }
uint32_t Sunsoft5b::envelopePeriod() const { return atLeastOne(regs_[0x0B] | (regs_[0x0C] << 8)); }

// A channel is heard when its volume is above 0 or it follows the envelope.
bool Sunsoft5b::heard(int channel) const { return regs_[8 + channel] & 0x1F; }

bool Sunsoft5b::noiseHeard() const {
    for (int c = 0; c < 3; ++c)
        if (heard(c) && !(regs_[0x07] & (8 << c))) return true;
    return false;
}

// The next clock at which the output can change: the flip of a tone that
// is heard, and the noise and envelope steps while a channel uses them.
// The other generators run on all the same; advance() catches them up.
uint32_t Sunsoft5b::untilChange() const {
    uint32_t ticks = maxTicks;
    const uint8_t mixer = regs_[0x07];
    bool envelopeHeard = false;
    for (int c = 0; c < 3; ++c) {
        if (heard(c) && !(mixer & (1 << c))) ticks = std::min(ticks, ticksUntil(toneCount_[c], tonePeriod(c)));
        envelopeHeard |= regs_[8 + c] & 0x10;
    }
    if (noiseHeard()) ticks = std::min(ticks, ticksUntil(noiseCount_, noisePeriod()));
    if (envelopeHeard && !envelopeHeld_) ticks = std::min(ticks, ticksUntil(envelopeCount_, envelopePeriod()));
    return tickCount_ + (ticks - 1) * tick;
}

void Sunsoft5b::advance(uint32_t cycles) {
    if (cycles < tickCount_) {
        tickCount_ -= cycles;
        return;
    }
    const uint32_t ticks = 1 + (cycles - tickCount_) / tick;
    tickCount_ = tick - (cycles - tickCount_) % tick;
    for (int c = 0; c < 3; ++c)
        if (countOn(toneCount_[c], tonePeriod(c), ticks) & 1) toneHigh_[c] = !toneHigh_[c];
    // Noise nobody hears is random all the same: its register is left as it
    // is until a channel listens again.
    const uint32_t noiseSteps = countOn(noiseCount_, noisePeriod(), ticks);
    if (noiseHeard()) {
        for (uint32_t n = noiseSteps; n > 0; --n) {
            noiseHalf_ = !noiseHalf_;
            // 17-bit shift register with taps at bits 16 and 13, stepping every second period.
            if (!noiseHalf_) lfsr_ = (lfsr_ >> 1) | (((lfsr_ ^ (lfsr_ >> 3)) & 1) << 16);
        }
    }
    // A repeating envelope comes back to the same step every 64 steps; any
    // other shape holds after at most 32.
    uint32_t steps = countOn(envelopeCount_, envelopePeriod(), ticks);
    if ((regs_[0x0D] & 0x09) == 0x08) steps %= 64;
    for (; steps > 0 && !envelopeHeld_; --steps) clockEnvelope();
}

// Shape bits of $0D: 8 = continue, 4 = attack (rise), 2 = alternate, 1 = hold.
void Sunsoft5b::clockEnvelope() {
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

// A channel sounds while both its tone and its noise pass ($07 bits set to 1
// switch a source off and let it pass), at its volume or the envelope's level.
uint8_t Sunsoft5b::channelLevel(int channel) const {
    const uint8_t mixer = regs_[0x07];
    const bool tone = toneHigh_[channel] || (mixer & (1 << channel));
    const bool noise = (lfsr_ & 1) || (mixer & (8 << channel));
    if (!tone || !noise) return 0;
    const uint8_t volume = regs_[8 + channel];
    return (volume & 0x10) ? envelopeLevel_ : uint8_t(((volume & 0x0F) << 1) | 1);
}

// The channels are summed linearly; the board's amplifier, which the notes
// say turns non-linear when loud, is not modelled (its study is unfinished).
int32_t Sunsoft5b::output() const { return dacLevel[channelLevel(0)] + dacLevel[channelLevel(1)] + dacLevel[channelLevel(2)]; }

namespace {

// One channel at full level swings 0.49, 3.3 times a NES pulse at volume
// 15 (0.149): the chip is documented only as "very loud"; this is how the
// usual players balance it.
constexpr float kSunsoft5bFull = 0.49f;

class Sunsoft5bChip : public CoreChip<Sunsoft5b> {
public:
    explicit Sunsoft5bChip(const ChipContext& context) : CoreChip(context, kSunsoft5bFull / 65536)
    {
        context.memory.claimWrite(0xC000, 0xC000, *this, true);
        context.memory.claimWrite(0xE000, 0xE000, *this, true);
    }
};

}  // namespace

std::unique_ptr<SoundChip> makeSunsoft5b(const ChipContext& context) { return std::make_unique<Sunsoft5bChip>(context); }

}  // namespace wavora
