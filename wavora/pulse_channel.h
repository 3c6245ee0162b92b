// A pulse channel of the NES chip: duty sequencer, envelope, sweep, length.
#pragma once

#include <array>
#include <cstdint>

#include "apu_units.h"

namespace wavora {

// The eight steps of each duty as heard, from the step a $4003 write resets to.
inline constexpr std::array<std::array<uint8_t, 8>, 4> kDutySteps = {{
    {0, 1, 0, 0, 0, 0, 0, 0},
    {0, 1, 1, 0, 0, 0, 0, 0},
    {0, 1, 1, 1, 1, 0, 0, 0},
    {1, 0, 0, 1, 1, 1, 1, 1},
}};
// For each duty and step, how many steps until the output changes.
inline constexpr std::array<std::array<uint8_t, 8>, 4> kStepsToChange = [] {
    std::array<std::array<uint8_t, 8>, 4> table{};
    for (int duty = 0; duty < 4; ++duty)
        for (int step = 0; step < 8; ++step) {
            int n = 1;
            while (n < 8 && kDutySteps[duty][(step + n) & 7] == kDutySteps[duty][step]) ++n;
            table[duty][step] = static_cast<uint8_t>(n);
        }
    return table;
}();

class PulseChannel {
public:
    // Pulse 1 negates its sweep in ones' complement, pulse 2 in two's.
    explicit PulseChannel(bool onesComplementSweep) : onesComplement_(onesComplementSweep) {}

    void reset();
    // `index` 0-3: the channel's four registers.
    void write(int index, uint8_t value);
    void clockQuarterFrame() { envelope_.clockQuarterFrame(); }
    void clockHalfFrame();
    // The time contract (sound_source.h): the duty sequence's steps that
    // keep the output are passed over.
    uint32_t untilChange() const { return sounding() ? timer.untilExpiry(stepsToChange()) : kStill; }
    void advance(uint32_t cycles) { step_ = static_cast<uint8_t>((step_ + timer.advance(cycles)) & 7); }
    // Whether timer expiries can change the output now.
    bool sounding() const { return length.active() && !muted() && envelope_.volume() > 0; }
    uint8_t output() const
    {
        if (!length.active() || muted() || kDutySteps[duty_][step_] == 0) return 0;
        return envelope_.volume();
    }

    ChannelTimer timer;
    LengthCounter length;

private:
    bool muted() const { return muted_; }
    void updateMute() { muted_ = period_ < 8 || sweepTarget() > 0x7FF; }
    int stepsToChange() const { return kStepsToChange[duty_][step_]; }
    int sweepTarget() const;
    void setPeriod(uint16_t period);

    bool onesComplement_;
    Envelope envelope_;
    uint8_t duty_ = 0;
    uint8_t step_ = 0;
    uint16_t period_ = 0;
    bool sweepEnabled_ = false;
    bool sweepNegate_ = false;
    bool sweepReload_ = false;
    uint8_t sweepPeriod_ = 0;
    uint8_t sweepShift_ = 0;
    uint8_t sweepDivider_ = 0;
    bool muted_ = true;
};

}  // namespace wavora
