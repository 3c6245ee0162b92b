#include "noise_channel.h"

#include <algorithm>
#include <array>

namespace wavora {

namespace {
// CPU cycles per shift for each period index, NTSC and PAL.
constexpr std::array<std::array<uint16_t, 16>, 2> kNoisePeriods = {{
    {4, 8, 16, 32, 64, 96, 128, 160, 202, 254, 380, 508, 762, 1016, 2034, 4068},
    {4, 8, 14, 30, 60, 88, 118, 148, 188, 236, 354, 472, 708, 944, 1890, 3778},
}};
// The number of bits set, without a table.
int bitCount(uint64_t bits)
{
    bits -= (bits >> 1) & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<int>((bits * 0x0101010101010101) >> 56);
}
}  // namespace

void NoiseChannel::reset()
{
    const Region region = region_;
    *this = NoiseChannel(region);
    setPeriod(0);
}

void NoiseChannel::setPeriod(int index)
{
    timer.period = kNoisePeriods[static_cast<int>(region_)][index];
    periodInverse_ = static_cast<uint32_t>(((uint64_t{1} << 32) + timer.period - 1) / timer.period);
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
        setPeriod(value & 0x0F);
        break;
    case 3:
        length.load(value);
        envelope_.restart();
        break;
    default: break;
    }
}

void NoiseChannel::makePendingShifts()
{
    if (pendingShifts_ == 0) return;  // the common case, spared a division
    // From any state but 0 the long sequence repeats after 32767 shifts, the
    // short one after 93 (or 31, which divides it).
    int64_t count = pendingShifts_ % (shortMode_ ? 93 : 32767);
    pendingShifts_ = 0;
    shiftRuns(count);
}

// The outputs of the coming expiries wait in a queue: bit j is the output
// from the j-th expiry on (bit 0: until the first), filled a run of shifts
// at a time from a register that runs ahead of them. A register's 15 bits
// are its next 15 outputs, so each run takes its bits straight from the
// register that runs ahead, and the queue's first 15 bits give the
// register back at the end.
void NoiseChannel::soundingCycles(const uint32_t* lengths, int count, float* cycles)
{
    makePendingShifts();
    const uint32_t period = timer.period;
    const int run = mostShifts();
    const uint32_t tap = shortMode_ ? 6 : 1;
    uint32_t ahead = shift_;
    uint64_t queue = 0;
    int queued = 0;
    auto fill = [&](int wanted) {
        while (queued < wanted) {
            queue |= static_cast<uint64_t>(ahead & ((1u << run) - 1)) << queued;
            queued += run;
            const uint32_t feedback = (ahead ^ (ahead >> tap)) & ((1u << run) - 1);
            ahead = ahead >> run | feedback << (15 - run);
        }
    };
    uint32_t wait = timer.wait;  // from the start of the stretch
    fill(1);                     // from here on the queue holds the output under way
    for (int i = 0; i < count; ++i) {
        const uint32_t length = lengths[i];
        uint32_t sounding = 0;  // cycles with output bit 0 clear
        uint32_t held = 0;      // the first queued output holds from here
        while (wait <= length) {
            // The next `expiries`, at most 40 so that the queue holds them
            // (the division by the period is exact for spans below 2^19).
            const uint64_t span = std::min(length - wait, 39 * period);
            const int expiries = 1 + static_cast<int>((span * periodInverse_) >> 32);
            fill(expiries + 1);
            const uint64_t clear = ~queue & ((uint64_t{1} << expiries) - 1);
            sounding +=
                static_cast<uint32_t>(clear & 1) * (wait - held) + period * static_cast<uint32_t>(bitCount(clear >> 1));
            held = wait + (static_cast<uint32_t>(expiries) - 1) * period;
            wait = held + period;
            queue >>= expiries;
            queued -= expiries;
        }
        cycles[i] = static_cast<float>(sounding + static_cast<uint32_t>(~queue & 1) * (length - held));
        wait -= length;
    }
    fill(15);
    shift_ = static_cast<uint16_t>(queue & 0x7FFF);
    timer.wait = wait;
}

}  // namespace wavora
