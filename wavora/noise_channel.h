// The NES chip's noise: 15-bit shift register in its long or short mode.
#pragma once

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
    // Shifts at each expiry before `limit` until the output bit changes;
    // returns the time of the change, or kNever when none came.
    Cycle shiftUntilChange(Cycle limit);
    // For each of `count` stretches, from `from` to ends[0], from there to
    // ends[1] and so on: how many cycles the output is at its volume (shift
    // register bit 0 clear). Makes the shifts at the expiries before the
    // last end, a run of them at a time.
    void soundingCycles(Cycle from, const Cycle* ends, int count, float* cycles);
    // Passes the expiries before `to` while silent. Their shifts are only
    // counted, and made when the channel next sounds or changes mode.
    void skipTo(Cycle to) { pendingShifts_ += timer.skipTo(to); }
    void makePendingShifts();
    bool sounding() const { return length.active() && envelope_.volume() > 0; }
    uint8_t volume() const { return envelope_.volume(); }
    uint8_t output() const { return length.active() && (shift_ & 1) == 0 ? envelope_.volume() : 0; }

    ChannelTimer timer;
    LengthCounter length;

private:
    void shift() { shiftBy(1); }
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
