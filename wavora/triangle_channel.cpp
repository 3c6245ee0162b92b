#include "triangle_channel.h"

#include <array>

namespace wavora {

namespace {
// The sums of the sequence's first k levels, over two rounds of it.
constexpr std::array<int, 65> kLevelSums = [] {
    std::array<int, 65> sums{};
    for (int k = 0; k < 64; ++k) sums[k + 1] = sums[k] + (k % 32 < 16 ? 15 - k % 32 : k % 32 - 16);
    return sums;
}();
}  // namespace

void TriangleChannel::levelSums(Cycle from, const Cycle* ends, int count, float* sums)
{
    if (!running() || period_ < 2) {  // one level all through
        const float level = output();
        for (int i = 0; i < count; from = ends[i++]) sums[i] = level * static_cast<float>(ends[i] - from);
        skipTo(ends[count - 1]);
        return;
    }
    // In each stretch: the current step until the first expiry, the steps
    // after it for a period each, the last one from the last expiry on.
    const Cycle period = timer.period;
    const uint64_t inverse = ((uint64_t{1} << 32) + static_cast<uint64_t>(period) - 1) / static_cast<uint64_t>(period);
    Cycle next = timer.next;
    int step = step_;
    for (int i = 0; i < count; from = ends[i++]) {
        const Cycle to = ends[i];
        if (next >= to) {
            sums[i] = static_cast<float>(levelOf(step) * (to - from));
            continue;
        }
        const int64_t expiries = static_cast<int64_t>((static_cast<uint64_t>(to - next + period - 1) * inverse) >> 32);
        const Cycle last = next + (expiries - 1) * period;
        const int first = (step + 1) & 31, between = static_cast<int>((expiries - 1) & 31);
        const int64_t rounds = (expiries - 1) / 32 * kLevelSums[32];
        const int after = static_cast<int>((step + expiries) & 31);
        sums[i] = static_cast<float>(levelOf(step) * (next - from) +
                                     period * (rounds + kLevelSums[first + between] - kLevelSums[first]) +
                                     levelOf(after) * (to - last));
        step = after;
        next = last + period;
    }
    timer.next = next;
    step_ = static_cast<uint8_t>(step);
}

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
