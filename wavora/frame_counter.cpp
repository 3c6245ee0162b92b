#include "frame_counter.h"

namespace wavora {

bool FrameCounter::write(uint8_t value, Cycle time)
{
    fiveStep_ = value & 0x80;
    irqInhibit_ = value & 0x40;
    if (irqInhibit_) irq_ = false;
    // The sequence restarts 3 or 4 cycles later, by the write's place in an
    // APU cycle; we count even CPU cycles as the APU cycle's first half.
    start_ = time + ((time & 1) ? 4 : 3);
    step_ = 0;
    return fiveStep_;
}

FrameCounter::Step FrameCounter::advance()
{
    const Step step = sequence().steps[step_];
    if (step.irq && !irqInhibit_) irq_ = true;
    if (++step_ == kSteps) {
        step_ = 0;
        start_ += sequence().length;
    }
    return step;
}

}  // namespace wavora
