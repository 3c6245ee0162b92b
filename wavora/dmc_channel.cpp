/*
 * Plays delta-modulated samples: register writes describe a sample, setEnabled starts it, and
 * clockBit in the header then empties the one-byte buffer and has fetch refill it from CPU memory.
 * The programmed address and length stay apart from the running ones, so a write to them takes
 * effect at the next restart. Time moves on through either advance or levelSums, which leave the
 * same state behind.
 */
#include "dmc_channel.h"

#include <array>

namespace wavora {

namespace {
// CPU cycles per output bit for each rate index, NTSC and PAL.
constexpr std::array<std::array<uint16_t, 16>, 2> kDmcPeriods = {{
    {428, 380, 340, 320, 286, 254, 226, 214, 190, 160, 142, 128, 106, 84, 72, 54},
    {398, 354, 316, 298, 276, 236, 210, 198, 176, 148, 132, 118, 98, 78, 66, 50},
}};
}  // namespace

void DmcChannel::reset()
{
    *this = DmcChannel(region_, *memory_);
    // Must follow the assignment, which replaces the timer too.
    timer.period = kDmcPeriods[static_cast<int>(region_)][0];
}

void DmcChannel::restart()
{
    address_ = sampleAddress_;
    bytesRemaining_ = sampleLength_;
}

void DmcChannel::fetch(Cycle time)
{
    if (bufferFull_ || bytesRemaining_ == 0) return;
    buffer_ = memory_->read(address_, time);
    bufferFull_ = true;
    address_ = address_ == 0xFFFF ? 0x8000 : static_cast<uint16_t>(address_ + 1);
    if (--bytesRemaining_ == 0) {
        // A loop reloads the count at once, so it raises no interrupt.
        if (loop_)
            restart();
        else if (irqEnabled_)
            irq_ = true;
    }
}

void DmcChannel::write(int index, uint8_t value)
{
    switch (index) {
    case 0:
        irqEnabled_ = value & 0x80;
        if (!irqEnabled_) irq_ = false;
        loop_ = value & 0x40;
        timer.period = kDmcPeriods[static_cast<int>(region_)][value & 0x0F];
        break;
    case 1: level_ = value & 0x7F; break;
    case 2: sampleAddress_ = static_cast<uint16_t>(0xC000 + value * 64); break;
    default: sampleLength_ = static_cast<uint16_t>(value * 16 + 1); break;
    }
}

void DmcChannel::setEnabled(bool on, Cycle time)
{
    // Cleared before the fetch below, which can raise it again at once when the sample is one byte
    // long.
    irq_ = false;
    if (!on) {
        // A byte already in the buffer still plays out.
        bytesRemaining_ = 0;
        return;
    }
    if (bytesRemaining_ == 0) restart();
    fetch(time);
}

// The 7 keeps the difference from going below zero: with 3 bits left, 5 expiries give 1 + (3 + 7 -
// 5) % 8 = 6.
void DmcChannel::skip(uint32_t count)
{
    // A silent output unit only counts its bits down from 8 to 1, again and again.
    bitsRemaining_ = static_cast<uint8_t>(1 + (bitsRemaining_ + 7 - count % 8) % 8);
}

void DmcChannel::levelSums(const uint32_t* lengths, int count, float* sums)
{
    if (!running()) {
        uint32_t total = 0;
        for (int i = 0; i < count; ++i) {
            sums[i] = static_cast<float>(level_ * lengths[i]);
            total += lengths[i];
        }
        advance(total);
        return;
    }
    uint32_t wait = timer.wait;
    for (int i = 0; i < count; ++i) {
        uint32_t left = lengths[i], sum = 0;
        // An expiry on a stretch's last cycle is clocked here, so wait stays at least 1 and the
        // new level counts from the next cycle.
        for (; left >= wait; wait = timer.period) {
            sum += level_ * wait;
            left -= wait;
            now_ += wait;
            clockBit();
        }
        wait -= left;
        now_ += left;
        sums[i] = static_cast<float>(sum + level_ * left);
    }
    timer.wait = wait;
}

}  // namespace wavora
