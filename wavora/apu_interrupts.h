// The NES chip as the CPU sees it besides its registers (cpu_lines.h): the
// frame counter's and the sample channel's interrupts on /IRQ, and the
// sample channel's byte fetches, which halt the CPU. The chip calls
// changed() after each access to its registers and at reset.
#pragma once

#include <algorithm>

#include "cpu_lines.h"
#include "dmc_channel.h"
#include "frame_counter.h"

namespace wavora {

class ApuInterrupts : public IrqSource, public DmaSource {
public:
    // Without `lines` (a chip on its own in a test) nothing is told.
    ApuInterrupts(CpuLines* lines, const FrameCounter& frame, const DmcChannel& dmc);

    void reset();
    void changed();

    Cycle irqFrom() const override { return std::min(frame_.irqFrom(), dmc_.irqFrom()); }
    // A fetch made but not yet taken (the first byte after a start is
    // fetched at the $4015 write), else the next one due.
    Cycle nextDma() const override { return next_; }
    int takeDma() override;
    void passDma(Cycle until) override;

private:
    CpuLines* lines_;
    const FrameCounter& frame_;
    const DmcChannel& dmc_;
    // The next fetch as the channel's state tells it, found again when the
    // state changes through a register and when a fetch is taken.
    Cycle findNext() const;

    Cycle taken_ = -1;  // the last fetch whose stall the CPU has taken
    Cycle next_ = kNever;
};

}  // namespace wavora
