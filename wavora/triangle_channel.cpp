#include "triangle_channel.h"

namespace wavora {

void TriangleChannel::reset()
{
    *this = TriangleChannel{};
    timer.period = 1;
}

void TriangleChannel::write(int index, uint8_t value)
{
    switch (index) {
    case 0:
        control_ = value & 0x80;
        length.setHalt(control_);
        linearReload_ = value & 0x7F;
        break;
    case 2: period_ = static_cast<uint16_t>((period_ & 0x700) | value); break;
    case 3:
        period_ = static_cast<uint16_t>((period_ & 0xFF) | (value & 7) << 8);
        length.load(value);
        reloadFlag_ = true;
        break;
    default: break;
    }
    timer.period = period_ + 1;
}

void TriangleChannel::clockQuarterFrame()
{
    if (reloadFlag_)
        linear_ = linearReload_;
    else if (linear_ > 0)
        --linear_;
    if (!control_) reloadFlag_ = false;
}

}  // namespace wavora
