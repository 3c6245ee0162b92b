// The NES chip's triangle: 32-step sequence, linear and length counters.
#pragma once

#include <cstdint>

#include "apu_units.h"

namespace wavora {

class TriangleChannel {
public:
    void reset();
    void write(int index, uint8_t value);
    void clockQuarterFrame();
    void clockHalfFrame() { length.clockHalfFrame(); }
    // The time contract (sound_source.h).
    uint32_t untilChange() const { return sounding() ? timer.wait : kStill; }
    void advance(uint32_t cycles)
    {
        const uint32_t expiries = timer.advance(cycles);
        if (running()) step_ = static_cast<uint8_t>((step_ + expiries) & 31);
    }
    // The output summed cycle by cycle over each of `count` stretches from
    // now on, of lengths[0], lengths[1] and so on (each shorter than 2^16
    // cycles); moves on by their sum.
    void levelSums(const uint32_t* lengths, int count, float* sums);
    // The sequence moves only while both counters run; periods below 2
    // are ultrasonic and only ever heard as their average.
    bool sounding() const { return running() && period_ >= 2; }
    float output() const
    {
        if (running() && period_ < 2) return 7.5f;
        return static_cast<float>(levelOf(step_));
    }

    ChannelTimer timer;
    LengthCounter length;

private:
    bool running() const { return length.active() && linear_ > 0; }
    static int levelOf(int step) { return step < 16 ? 15 - step : step - 16; }

    uint16_t period_ = 0;
    uint8_t step_ = 16;  // power-up phase: output 0, so a song starts without a pop
    uint8_t linear_ = 0;
    uint8_t linearReload_ = 0;
    bool control_ = false;
    bool reloadFlag_ = false;
};

}  // namespace wavora
