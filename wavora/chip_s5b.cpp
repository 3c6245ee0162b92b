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

uint32_t Sunsoft5b::untilChange() const {
    uint32_t ticks = ticksUntil(envelopeCount_, atLeastOne(regs_[0x0B] | (regs_[0x0C] << 8)));
    ticks = std::min(ticks, ticksUntil(noiseCount_, atLeastOne(regs_[0x06] & 0x1F)));
    for (int c = 0; c < 3; ++c)
        ticks = std::min(ticks, ticksUntil(toneCount_[c], atLeastOne(regs_[2 * c] | ((regs_[2 * c + 1] & 0x0F) << 8))));
    return tickCount_ + (ticks - 1) * tick;
}

// Advances whole generator clocks; untilChange() keeps every counter's event
// on the last of them.
void Sunsoft5b::advance(uint32_t cycles) {
    if (cycles < tickCount_) {
        tickCount_ -= cycles;
        return;
    }
    const uint32_t ticks = 1 + (cycles - tickCount_) / tick;
    tickCount_ = tick - (cycles - tickCount_) % tick;
    for (int c = 0; c < 3; ++c) {
        toneCount_[c] = uint16_t(toneCount_[c] + ticks);
        if (toneCount_[c] >= atLeastOne(regs_[2 * c] | ((regs_[2 * c + 1] & 0x0F) << 8))) {
            toneCount_[c] = 0;
            toneHigh_[c] = !toneHigh_[c];
        }
    }
    noiseCount_ = uint8_t(noiseCount_ + ticks);
    if (noiseCount_ >= atLeastOne(regs_[0x06] & 0x1F)) {
        noiseCount_ = 0;
        noiseHalf_ = !noiseHalf_;
        // 17-bit shift register with taps at bits 16 and 13.
        if (!noiseHalf_) lfsr_ = (lfsr_ >> 1) | (((lfsr_ ^ (lfsr_ >> 3)) & 1) << 16);
    }
    envelopeCount_ = uint16_t(envelopeCount_ + ticks);
    if (envelopeCount_ >= atLeastOne(regs_[0x0B] | (regs_[0x0C] << 8))) {
        envelopeCount_ = 0;
        clockEnvelope();
    }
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

int32_t Sunsoft5b::output() const { return dacLevel[channelLevel(0)] + dacLevel[channelLevel(1)] + dacLevel[channelLevel(2)]; }

namespace {

// One channel at full level swings 0.49, 3.3 times a NES pulse at volume
// 15 (0.149): the chip is documented only as "very loud"; this is how the
// usual players balance it.
constexpr float kSunsoft5bFull = 0.49f;

class Sunsoft5bChip : public SoundChip {
public:
    explicit Sunsoft5bChip(const ChipContext& context) : line_(context.mixer.addLine(kSunsoft5bFull / 65536))
    {
        context.memory.claimWrite(0xC000, 0xC000, *this, true);
        context.memory.claimWrite(0xE000, 0xE000, *this, true);
    }
    void reset() override
    {
        core_ = Sunsoft5b{};
        now_ = 0;
    }
    void runUntil(Cycle time) override { runCore(core_, now_, time, line_, level); }
    void write(uint16_t address, uint8_t value, Cycle time) override
    {
        runUntil(time);
        core_.write(address, value);
        line_.set(time, level(core_));
    }

private:
    static float level(const Sunsoft5b& core) { return float(core.output()); }

    OutputLine& line_;
    Sunsoft5b core_;
    Cycle now_ = 0;
};

}  // namespace

std::unique_ptr<SoundChip> makeSunsoft5b(const ChipContext& context) { return std::make_unique<Sunsoft5bChip>(context); }

}  // namespace wavora
