/*
 * Sums the channel's output over whole stretches of cycles by arithmetic instead of stepping
 * through them, and handles the register writes and the linear counter that decide whether the
 * sequence moves. A write to register 3 raises the reload flag, clockQuarterFrame() turns it into
 * a linear count, and levelSums() works from the resulting state. It leaves timer and step where
 * the last stretch ends, so calls can follow one another.
 */
#include "triangle_channel.h"

#include <array>

namespace wavora {

namespace {
// The sums of the sequence's first k levels, over two rounds of it.
constexpr std::array<int, 65> kLevelSums = [] {
    // The levels from step a up to but not including b add up to sums[b] - sums[a]. Two rounds are
    // kept so that a start of up to 31 plus up to 31 further steps needs no wrapping. One round
    // adds up to 240.
    std::array<int, 65> sums{};
    for (int k = 0; k < 64; ++k) sums[k + 1] = sums[k] + (k % 32 < 16 ? 15 - k % 32 : k % 32 - 16);
    return sums;
}();
}  // namespace

void TriangleChannel::levelSums(const uint32_t* lengths, int count, float* sums)
{
    // The output is constant here, so each sum is a plain product, and one advance() by the total
    // moves the timer.
    if (!running() || period_ < 2) {  // one level all through
        const float level = output();
        uint32_t total = 0;
        for (int i = 0; i < count; ++i) {
            sums[i] = level * static_cast<float>(lengths[i]);
            total += lengths[i];
        }
        advance(total);
        return;
    }
    // In each stretch: the current step until the first expiry, the steps
    // after it for a period each, the last one from the last expiry on.
    const uint32_t period = timer.period;
    // Multiplying by this reciprocal replaces a division per stretch. It must be rounded up: for
    // period 3 and 6 cycles, the rounded-down value would give 1 instead of 2. The result is exact
    // because lengths stay below 2^16 and periods reach 2048 at most.
    const uint64_t inverse = ((uint64_t{1} << 32) + period - 1) / period;
    uint32_t wait = timer.wait;
    int step = step_;
    for (int i = 0; i < count; ++i) {
        const uint32_t length = lengths[i];
        // No expiry falls inside this stretch. A length equal to `wait` does not belong here,
        // since the step changes at its end.
        if (length < wait) {
            sums[i] = static_cast<float>(levelOf(step) * static_cast<int>(length));
            wait -= length;
            continue;
        }
        // With wait 2, period 3 and length 10 there are 1 + 8 / 3 = 3 expiries, the last at cycle
        // 8. The current step gets 2 cycles, two more get 3 each, the last gets 2, and the new
        // wait is 8 + 3 - 10 = 1.
        const uint32_t expiries = 1 + static_cast<uint32_t>(((length - wait) * inverse) >> 32);
        const uint32_t last = wait + (expiries - 1) * period;
        const int first = (step + 1) & 31, between = static_cast<int>((expiries - 1) & 31);
        const int64_t rounds = (expiries - 1) / 32 * kLevelSums[32];
        const int after = static_cast<int>((step + expiries) & 31);
        sums[i] = static_cast<float>(levelOf(step) * static_cast<int64_t>(wait) +
                                     period * (rounds + kLevelSums[first + between] - kLevelSums[first]) +
                                     levelOf(after) * static_cast<int64_t>(length - last));
        step = after;
        wait = last + period - length;
    }
    timer.wait = wait;
    step_ = static_cast<uint8_t>(step);
}

void TriangleChannel::reset()
{
    *this = TriangleChannel{};
    // Keeps the relation write() sets up, a timer period one above period_, which is 0 after the
    // reset.
    timer.period = 1;
}

void TriangleChannel::write(int index, uint8_t value)
{
    switch (index) {
    case 0:
        // Bit 7 has two effects: it halts the length counter and keeps the reload flag raised in
        // clockQuarterFrame().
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
    // Only the period changes, not the current wait, so the step under way finishes at its old
    // time.
    timer.period = period_ + 1;
}

void TriangleChannel::clockQuarterFrame()
{
    if (reloadFlag_)
        linear_ = linearReload_;
    else if (linear_ > 0)
        --linear_;
    // Cleared after the test above, so that each raised flag causes at least one reload. While
    // control_ is set the flag stays up and the counter is refilled at every quarter frame.
    if (!control_) reloadFlag_ = false;
}

}  // namespace wavora
