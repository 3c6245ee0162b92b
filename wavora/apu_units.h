// The pieces the NES chip's channels share: the divider timer, the length
// counter and the volume envelope.
#pragma once

#include <array>
#include <cstdint>

#include "sound_source.h"

namespace wavora {

// A divider that expires every `period` cycles, the next time `wait`
// cycles from now (at least 1: an expiry due now has been taken).
struct ChannelTimer {
    uint32_t wait = 1;
    uint32_t period = 1;

    // Moves on by `cycles`; returns how many expiries that took.
    uint32_t advance(uint32_t cycles)
    {
        if (cycles < wait) {
            wait -= cycles;
            return 0;
        }
        if (cycles == wait) {
            wait = period;
            return 1;
        }
        const uint32_t past = cycles - wait, periods = past / period;
        wait = period - (past - periods * period);
        return 1 + periods;
    }
    // Cycles from now to the end of expiry number `count` (1: the next).
    uint32_t untilExpiry(uint32_t count) const { return wait + (count - 1) * period; }
};

class LengthCounter {
public:
    static constexpr std::array<uint8_t, 32> kLengths = {
        10, 254, 20, 2,  40, 4,  80, 6,  160, 8,  60, 10, 14, 12, 26, 14,
        12, 16,  24, 18, 48, 20, 96, 22, 192, 24, 72, 26, 16, 28, 32, 30,
    };

    void setEnabled(bool on)
    {
        enabled_ = on;
        if (!on) value_ = 0;
    }
    void load(uint8_t registerValue)
    {
        if (enabled_) value_ = kLengths[registerValue >> 3];
    }
    void setHalt(bool halt) { halt_ = halt; }
    void clockHalfFrame()
    {
        if (value_ > 0 && !halt_) --value_;
    }
    bool active() const { return value_ > 0; }
    void reset() { *this = LengthCounter{}; }

private:
    uint8_t value_ = 0;
    bool enabled_ = false;
    bool halt_ = false;
};

class Envelope {
public:
    // From $4000/$4004/$400C: --LC VVVV.
    void setControl(uint8_t value)
    {
        loop_ = value & 0x20;
        constant_ = value & 0x10;
        period_ = value & 0x0F;
    }
    void restart() { start_ = true; }
    void clockQuarterFrame()
    {
        if (start_) {
            start_ = false;
            decay_ = 15;
            divider_ = period_;
        } else if (divider_ == 0) {
            divider_ = period_;
            if (decay_ > 0)
                --decay_;
            else if (loop_)
                decay_ = 15;
        } else {
            --divider_;
        }
    }
    uint8_t volume() const { return constant_ ? period_ : decay_; }
    void reset() { *this = Envelope{}; }

private:
    bool start_ = false;
    bool loop_ = false;
    bool constant_ = false;
    uint8_t period_ = 0;
    uint8_t divider_ = 0;
    uint8_t decay_ = 0;
};

}  // namespace wavora
