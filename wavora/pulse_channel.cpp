/*
 * Applies register writes and half-frame clocks to a pulse's state. Period changes go through
 * setPeriod(), which keeps the timer and the mute flag in step. A sweep register write refreshes
 * the flag itself, since the sweep target depends on shift and direction.
 */
#include "pulse_channel.h"

namespace wavora {

void PulseChannel::reset()
{
    const bool ones = onesComplement_;
    *this = PulseChannel(ones);
    setPeriod(0);
}

void PulseChannel::setPeriod(uint16_t period)
{
    period_ = period;
    timer.period = 2 * (static_cast<uint32_t>(period) + 1);  // the timer ticks every other CPU cycle
    updateMute();
}

int PulseChannel::sweepTarget() const
{
    const int change = period_ >> sweepShift_;
    if (!sweepNegate_) return period_ + change;
    const int target = period_ - change - (onesComplement_ ? 1 : 0);
    // Shift 0 subtracts the whole period, so ones' complement reaches -1, held at 0 here.
    return target < 0 ? 0 : target;
}

void PulseChannel::write(int index, uint8_t value)
{
    switch (index) {
    case 0:
        duty_ = value >> 6;
        length.setHalt(value & 0x20);
        envelope_.setControl(value);
        break;
    case 1:
        sweepEnabled_ = value & 0x80;
        sweepPeriod_ = (value >> 4) & 7;
        sweepNegate_ = value & 0x08;
        sweepShift_ = value & 7;
        sweepReload_ = true;
        updateMute();
        break;
    case 2: setPeriod(static_cast<uint16_t>((period_ & 0x700) | value)); break;
    default:
        setPeriod(static_cast<uint16_t>((period_ & 0xFF) | (value & 7) << 8));
        length.load(value);
        envelope_.restart();
        step_ = 0;
        break;
    }
}

void PulseChannel::clockHalfFrame()
{
    length.clockHalfFrame();
    // The divider is tested before it is reloaded below, so a sweepPeriod_ of 3 runs 3, 2, 1, 0
    // and sweeps every 4 clocks.
    if (sweepDivider_ == 0 && sweepEnabled_ && sweepShift_ != 0 && !muted())
        setPeriod(static_cast<uint16_t>(sweepTarget()));
    if (sweepDivider_ == 0 || sweepReload_) {
        sweepDivider_ = sweepPeriod_;
        sweepReload_ = false;
    } else {
        --sweepDivider_;
    }
}

}  // namespace wavora
