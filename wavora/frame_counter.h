// The NES chip's frame counter: quarter- and half-frame clocks for the
// envelopes, counters and sweeps, in the 4-step or 5-step sequence.
#pragma once

#include <cstdint>

#include "clock.h"

namespace wavora {

class FrameCounter {
public:
    struct Step {
        uint32_t cycle;  // from the start of the sequence
        bool half;       // every step clocks a quarter frame; some also a half
        bool irq;        // the step sets the frame interrupt flag (4-step mode)
    };
    static constexpr int kSteps = 4;
    struct Sequence {
        Step steps[kSteps];
        uint32_t length;  // cycles until the sequence starts again
    };
    // [region][mode]: NTSC, PAL; 4-step, then 5-step.
    // clang-format off
    static constexpr Sequence kSequences[2][2] = {
        {{{{7457, false, false}, {14913, true, false}, {22371, false, false}, {29829, true, true}}, 29830},
         {{{7457, false, false}, {14913, true, false}, {22371, false, false}, {37281, true, false}}, 37282}},
        {{{{8313, false, false}, {16627, true, false}, {24939, false, false}, {33253, true, true}}, 33254},
         {{{8313, false, false}, {16627, true, false}, {24939, false, false}, {41565, true, false}}, 41566}},
    };
    // clang-format on

    explicit FrameCounter(Region region) : region_(region) {}

    void reset() { *this = FrameCounter(region_); }
    // $4017 at `time`; true when the write itself clocks a quarter and a
    // half frame (5-step mode).
    bool write(uint8_t value, Cycle time);
    Cycle next() const { return start_ + sequence().steps[step_].cycle; }
    // The step due at next(); moves on to the one after.
    Step advance();
    bool irq() const { return irq_; }
    // The interrupt as things stand: 0 when raised, else the cycle it will
    // be (4-step mode, not inhibited), or kNever. It holds /IRQ low from the
    // first of the three cycles on which the hardware sets the flag, the one
    // before the step that sets it here.
    Cycle irqFrom() const
    {
        if (irq_) return 0;
        return fiveStep_ || irqInhibit_ ? kNever : start_ + sequence().steps[kSteps - 1].cycle - 1;
    }
    void clearIrq() { irq_ = false; }

private:
    const Sequence& sequence() const { return kSequences[static_cast<int>(region_)][fiveStep_ ? 1 : 0]; }

    Region region_;
    bool fiveStep_ = false;
    bool irqInhibit_ = false;
    bool irq_ = false;
    int step_ = 0;
    Cycle start_ = 0;
};

}  // namespace wavora
