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
    void clockTimer();
    // Whether timer expiries can change the output or fetch a byte now.
    bool running() const { return !silent_ || bufferFull_ || bytesRemaining_ > 0; }
    // Passes the expiries before `to` while not running.
    void skipTo(Cycle to);
    bool active() const { return bytesRemaining_ > 0; }
    bool irq() const { return irq_; }
    void clearIrq() { irq_ = false; }
    uint8_t output() const { return level_; }

    ChannelTimer timer;

private:
    void fetch(Cycle time);
    void restart();

    Region region_;
    MemoryMap* memory_;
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
