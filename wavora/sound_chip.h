// What every sound chip is to the player. A chip claims its registers on the
// memory map and takes lines from the mixer when it is made; it is told of
// each register write with its CPU-cycle time, runs up to a given cycle on
// request, and reports its output only as level changes on its lines.
#pragma once

#include <cstdint>
#include <memory>

#include "bus_device.h"
#include "clock.h"
#include "cpu_lines.h"
#include "memory_map.h"
#include "mixer.h"

namespace wavora {

struct ChipContext {
    MemoryMap& memory;  // claim registers here; DMA-style reads go here too
    Mixer& mixer;       // take output lines here
    Region region;
    uint32_t cpuHz;
    CpuLines* lines = nullptr;  // interrupt requests and DMA reach the CPU here, when given
};

class SoundChip : public BusDevice {
public:
    // Back to the power-up state; the song's time restarts at cycle 0.
    virtual void reset() = 0;
    // Brings the output up to, not including, `time`. A register access at
    // time t is always preceded by runUntil(t) from within read/write.
    virtual void runUntil(Cycle time) = 0;
    // Most chips have write-only registers.
    uint8_t read(uint16_t address, Cycle) override { return static_cast<uint8_t>(address >> 8); }
};

using ChipFactory = std::unique_ptr<SoundChip> (*)(const ChipContext& context);

}  // namespace wavora
