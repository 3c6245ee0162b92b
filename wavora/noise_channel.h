// The NES chip's noise: 15-bit shift register in its long or short mode.
#pragma once

#include <bit>
#include <cstdint>

#include "apu_units.h"
#include "clock.h"

namespace wavora {

class NoiseChannel {
public:
    explicit NoiseChannel(Region region) : region_(region) {}

    void reset();
    void write(int index, uint8_t value);
    void clockQuarterFrame()
    {
        envelope_.clockQuarterFrame();
        if (sounding()) makePendingShifts();
    }
    void clockHalfFrame() { length.clockHalfFrame(); }
    // The time contract (sound_source.h). A register's bits 1 to 14 are the
    // outputs after its next 14 shifts, so the next change is read off them.
    uint32_t untilChange() const
    {
        if (!sounding()) return kStill;
        const uint32_t differing = (shift_ ^ ((shift_ & 1) ? 0x7FFFu : 0u)) & 0x7FFE;
        return timer.untilExpiry(differing ? static_cast<uint32_t>(std::countr_zero(differing)) : 14);
    }
    // While silent the shifts are only counted, and made when the channel
    // next sounds or changes mode.
    void advance(uint32_t cycles)
    {
        const uint32_t expiries = timer.advance(cycles);
        if (!sounding()) {
            pendingShifts_ += expiries;
            return;
        }
        makePendingShifts();
        shiftRuns(expiries);
    }
    // For each of `count` stretches from now on, of lengths[0], lengths[1]
    // and so on: how many cycles the output is at its volume (shift register
    // bit 0 clear). Moves on by their sum, making the shifts a run at a time.
    void soundingCycles(const uint32_t* lengths, int count, float* cycles);
    void makePendingShifts();
    bool sounding() const { return length.active() && envelope_.volume() > 0; }
    uint8_t volume() const { return envelope_.volume(); }
    uint8_t output() const { return length.active() && (shift_ & 1) == 0 ? envelope_.volume() : 0; }

    ChannelTimer timer;
    LengthCounter length;

private:
    void shiftRuns(int64_t count)
    {
        for (const int most = mostShifts(); count >= most; count -= most) shiftBy(most);
        if (count > 0) shiftBy(static_cast<int>(count));
    }
    void setPeriod(int index);
    // `count` shifts at once: at most 14 in the long mode and 9 in the short
    // one, so that every feedback bit comes from bits still in the register.
    void shiftBy(int count)
    {
        const uint16_t feedback = (shift_ ^ (shift_ >> (shortMode_ ? 6 : 1))) & ((1u << count) - 1);
        shift_ = static_cast<uint16_t>(shift_ >> count | feedback << (15 - count));
    }
    int mostShifts() const { return shortMode_ ? 9 : 14; }

    Region region_;
    Envelope envelope_;
    uint16_t shift_ = 1;  // power-up value 1 (the sources differ; 1 starts the sequence at once)
    bool shortMode_ = false;
    int64_t pendingShifts_ = 0;
    uint32_t periodInverse_ = 0;  // 2^32 / timer.period, rounded up: divides short stretches by the period
};

}  // namespace wavora
