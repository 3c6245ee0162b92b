// The NES chip's delta-modulation channel: sample bytes fetched from CPU
// memory, one bit per timer expiry moving a 7-bit level up or down by 2.
#pragma once

#include <cstdint>

#include "apu_units.h"
#include "clock.h"
#include "memory_map.h"

namespace wavora {

class DmcChannel {
public:
    DmcChannel(Region region, MemoryMap& memory) : region_(region), memory_(&memory) {}

    void reset();
    void write(int index, uint8_t value);
    // $4015 bit 4 at `time`.
    void setEnabled(bool on, Cycle time);
    // The time contract (sound_source.h): each expiry while running can
    // move the level.
    uint32_t untilChange() const { return running() ? timer.wait : kStill; }
    void advance(uint32_t cycles)
    {
        if (!running()) {
            skip(timer.advance(cycles));
            now_ += cycles;
            return;
        }
        for (; cycles >= timer.wait; timer.wait = timer.period) {
            cycles -= timer.wait;
            now_ += timer.wait;
            clockBit();
        }
        timer.wait -= cycles;
        now_ += cycles;
    }
    // The output summed cycle by cycle over each of `count` stretches from
    // now on, of lengths[0], lengths[1] and so on; moves on by their sum.
    void levelSums(const uint32_t* lengths, int count, float* sums);
    // Whether timer expiries can change the output or fetch a byte now.
    bool running() const { return !silent_ || bufferFull_ || bytesRemaining_ > 0; }
    bool active() const { return bytesRemaining_ > 0; }
    bool irq() const { return irq_; }
    void clearIrq() { irq_ = false; }
    uint8_t output() const { return level_; }

    ChannelTimer timer;

private:
    // One expiry at now_: a bit of the sample moves the level; every eighth
    // takes the next byte.
    void clockBit()
    {
        if (!silent_) {
            if (shift_ & 1) {
                if (level_ <= 125) level_ += 2;
            } else if (level_ >= 2) {
                level_ -= 2;
            }
        }
        shift_ >>= 1;
        if (--bitsRemaining_ > 0) return;
        bitsRemaining_ = 8;
        silent_ = !bufferFull_;
        if (bufferFull_) {
            shift_ = buffer_;
            bufferFull_ = false;
            fetch(now_ - 1);  // at the expiry's bus cycle (see nes_apu.cpp)
        }
    }
    // `count` expiries while not running.
    void skip(uint32_t count);
    void fetch(Cycle time);
    void restart();

    Region region_;
    MemoryMap* memory_;
    Cycle now_ = 0;  // the cycle the channel has run up to, one after the bus's (see nes_apu.cpp)
    bool irqEnabled_ = false;
    bool loop_ = false;
    bool irq_ = false;
    uint8_t level_ = 0;
    uint16_t sampleAddress_ = 0xC000;
    uint16_t sampleLength_ = 1;
    uint16_t address_ = 0xC000;
    uint16_t bytesRemaining_ = 0;
    uint8_t shift_ = 0;
    uint8_t bitsRemaining_ = 8;
    uint8_t buffer_ = 0;
    bool bufferFull_ = false;
    bool silent_ = true;
};

}  // namespace wavora
