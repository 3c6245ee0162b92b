#include "apu_interrupts.h"

namespace wavora {

namespace {
// CPU cycles a fetch halts the CPU for: the first byte after a start is
// aimed at a read ("get") cycle, the others at a write ("put") cycle, which
// costs one alignment cycle more.
constexpr int kStartStall = 3;
constexpr int kReloadStall = 4;
}  // namespace

ApuInterrupts::ApuInterrupts(CpuLines* lines, const FrameCounter& frame, const DmcChannel& dmc)
    : lines_(lines), frame_(frame), dmc_(dmc)
{
    if (!lines_) return;
    lines_->addIrqSource(*this);
    lines_->setDmaSource(this);
}

void ApuInterrupts::reset()
{
    taken_ = -1;
    changed();
}

void ApuInterrupts::changed()
{
    next_ = findNext();
    if (lines_) lines_->update();
}

void ApuInterrupts::passDma(Cycle until)
{
    taken_ = std::max(taken_, until - 1);
    next_ = findNext();
}

Cycle ApuInterrupts::findNext() const
{
    const DmcChannel::Fetch last = dmc_.lastFetch();
    return last.time > taken_ ? last.time : dmc_.fetchAfter(taken_);
}

// The fetches follow from the channel's state, so the chip need not run to
// them: it makes them when it next runs.
int ApuInterrupts::takeDma()
{
    const Cycle at = next_;
    const DmcChannel::Fetch last = dmc_.lastFetch();
    taken_ = at;
    next_ = findNext();
    return last.time == at && last.start ? kStartStall : kReloadStall;
}

}  // namespace wavora
