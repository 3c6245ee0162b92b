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
    // Passes the expiries before `to` while silent. Their shifts are only
    // counted, and made when the channel next sounds or changes mode.
    void skipTo(Cycle to) { pendingShifts_ += timer.skipTo(to); }
    void makePendingShifts();
    bool sounding() const { return length.active() && envelope_.volume() > 0; }
    uint8_t output() const { return length.active() && (shift_ & 1) == 0 ? envelope_.volume() : 0; }

    ChannelTimer timer;
    LengthCounter length;

private:
    void shift();

    Region region_;
    Envelope envelope_;
    uint16_t shift_ = 1;  // power-up value 1 (the sources differ; 1 starts the sequence at once)
    bool shortMode_ = false;
    int64_t pendingShifts_ = 0;
};

}  // namespace wavora
