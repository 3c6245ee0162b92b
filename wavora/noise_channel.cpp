#include "noise_channel.h"

#include <array>

namespace wavora {

namespace {
// CPU cycles per shift for each period index, NTSC and PAL.
constexpr std::array<std::array<uint16_t, 16>, 2> kNoisePeriods = {{
    {4, 8, 16, 32, 64, 96, 128, 160, 202, 254, 380, 508, 762, 1016, 2034, 4068},
    {4, 8, 14, 30, 60, 88, 118, 148, 188, 236, 354, 472, 708, 944, 1890, 3778},
}};
}  // namespace

void NoiseChannel::reset()
{
    const Region region = region_;
    *this = NoiseChannel(region);
    timer.period = kNoisePeriods[static_cast<int>(region_)][0];
}

void NoiseChannel::write(int index, uint8_t value)
{
    makePendingShifts();
    switch (index) {
    case 0:
        length.setHalt(value & 0x20);
        envelope_.setControl(value);
        break;
    case 2:
        shortMode_ = value & 0x80;
        timer.period = kNoisePeriods[static_cast<int>(region_)][value & 0x0F];
        break;
    case 3:
        length.load(value);
        envelope_.restart();
        break;
    default: break;
    }
}

void NoiseChannel::shift()
{
    const uint16_t feedback = (shift_ ^ (shift_ >> (shortMode_ ? 6 : 1))) & 1;
    shift_ = static_cast<uint16_t>(shift_ >> 1 | feedback << 14);
}

Cycle NoiseChannel::shiftUntilChange(Cycle limit)
{
    makePendingShifts();
    const uint16_t bit = shift_ & 1;
    while (timer.next < limit) {
        const Cycle at = timer.next;
        shift();
        timer.next += timer.period;
        if ((shift_ & 1) != bit) return at;
    }
    return kNever;
}

void NoiseChannel::makePendingShifts()
{
    if (pendingShifts_ == 0) return;  // the common case, spared a division
    // From any state but 0 the long sequence repeats after 32767 shifts, the
    // short one after 93 (or 31, which divides it).
    int64_t count = pendingShifts_ % (shortMode_ ? 93 : 32767);
    pendingShifts_ = 0;
    if (!shortMode_) {
        // Fourteen long-mode shifts at once: their feedback bits (bit j XOR
        // bit j+1, j < 14) all come from bits still in the register.
        for (; count >= 14; count -= 14) {
            const uint16_t feedback = (shift_ ^ (shift_ >> 1)) & 0x3FFF;
            shift_ = static_cast<uint16_t>((shift_ >> 14) | feedback << 1);
        }
    }
    for (; count > 0; --count) shift();
}

}  // namespace wavora
