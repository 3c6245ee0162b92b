// What a version 2 NSF's player adds to the console for songs that use
// interrupts: the vector overlay, two bytes of RAM at $FFFE/$FFFF for the
// tune's IRQ vector (filled from the program's own bytes at reset) under
// the player's NMI and RESET vectors, and the interval timer at
// $401B-$401D, an IRQ source.
#pragma once

#include <array>
#include <cstdint>

#include "bus_device.h"
#include "cpu_lines.h"
#include "memory_map.h"

namespace wavora {

class VectorOverlay : public BusDevice {
public:
    // `nmi` and `reset` are the player's own vectors.
    VectorOverlay(MemoryMap& memory, uint16_t nmi, uint16_t reset);
    // Takes the IRQ vector from the memory below the overlay.
    void reset(const MemoryMap& memory);
    uint8_t read(uint16_t address, Cycle) override { return bytes_[address - 0xFFFA]; }
    void write(uint16_t address, uint8_t value, Cycle) override;

private:
    std::array<uint8_t, 6> bytes_{};
};

// The timer counts down once per CPU cycle while running; when it would go
// below 0 it reloads from $401B/$401C and raises its flag, which holds /IRQ
// low until $401D is read. Stopped, it reloads every cycle.
class IrqTimer : public BusDevice, public IrqSource {
public:
    IrqTimer(MemoryMap& memory, CpuLines& lines);
    void reset();
    uint8_t read(uint16_t address, Cycle time) override;
    void write(uint16_t address, uint8_t value, Cycle time) override;
    Cycle irqFrom() const override { return flag_ ? flagAt_ : running_ ? nextUnderflow_ : kNever; }

private:
    // Underflows before `time` raise the flag; the next one is worked out.
    void catchUp(Cycle time);
    Cycle period() const { return static_cast<Cycle>(reload_) + 1; }

    CpuLines& lines_;
    uint16_t reload_ = 0;
    bool running_ = false;
    bool flag_ = false;
    Cycle flagAt_ = kNever;
    Cycle nextUnderflow_ = kNever;
};

}  // namespace wavora
