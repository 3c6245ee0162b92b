// The NES's 6502 core: no decimal mode, exact cycle counts per instruction.
// It knows nothing of the memory layout; every access goes to the map.
// Between instructions it takes the stalls of sample-fetch DMA and, with I
// clear, interrupts requested on the /IRQ line (see cpu_lines.h).
#pragma once

#include <cstdint>

#include "clock.h"
#include "cpu_lines.h"
#include "memory_map.h"

namespace wavora {

class Cpu6502 {
public:
    enum Flag : uint8_t { C = 0x01, Z = 0x02, I = 0x04, D = 0x08, B = 0x10, U = 0x20, V = 0x40, N = 0x80 };

    struct Registers {
        uint8_t a = 0, x = 0, y = 0, s = 0xFD, p = I | U;
        uint16_t pc = 0;
    };

    explicit Cpu6502(MemoryMap& memory) : memory_(memory) {}

    static constexpr uint16_t kIrqVector = 0xFFFE;

    Registers regs;
    Cycle time = 0;       // cycles executed so far
    bool jammed = false;  // a jam opcode has stopped the CPU
    CpuLines lines;       // the /IRQ line and the DMA source

    // Power-up registers at cycle 0.
    void powerUp()
    {
        regs = Registers{};
        time = 0;
        jammed = false;
    }
    // Executes whole instructions while time < limit, stopping early when
    // the program counter enters the 16 bytes from `stopAt` or the CPU
    // jams. After each instruction come the DMA stalls that fell in it and
    // the interrupt, if /IRQ was low at its poll and I was clear.
    void run(Cycle limit, uint16_t stopAt);
    // Executes one instruction and returns its cycle count (DMA and
    // interrupts aside).
    int step();
    // Pushes a return address so that an RTS continues at `address`.
    void pushReturnTo(uint16_t address);
    // The interrupt sequence: PC and P (B clear) pushed, I set, PC from
    // `vector`; 7 cycles.
    void interrupt(uint16_t vector);
    // RTI: P, then PC, pulled from the stack; 6 cycles.
    void returnFromInterrupt();
    // Time passes without instructions up to `until` (the player's idle
    // loop), passing DMA fetches; with I clear, an IRQ requested before
    // `until` ends the wait at its cycle and is taken.
    void idleUntil(Cycle until);

private:
    uint8_t read(uint16_t address) { return memory_.read(address, time); }
    void write(uint16_t address, uint8_t value) { memory_.write(address, value, time); }
    uint8_t fetch() { return read(regs.pc++); }
    uint16_t fetchWord();
    void push(uint8_t value) { memory_.write(0x100 | regs.s--, value, time); }
    uint8_t pull() { return memory_.read(0x100 | ++regs.s, time); }
    void setNZ(uint8_t value) { regs.p = (regs.p & ~(N | Z)) | (value & N) | (value == 0 ? Z : 0); }
    void setFlag(Flag flag, bool on) { regs.p = on ? (regs.p | flag) : (regs.p & ~flag); }
    uint16_t indexed(uint16_t base, uint8_t index, bool pageCrossCosts, int& cycles);
    void adc(uint8_t value);
    void compare(uint8_t reg, uint8_t value);
    void branch(bool taken, int& cycles);
    // The CPU cycles the due fetch halts this instruction for.
    int dmaStall();
    // DMA stalls and the interrupt after an instruction, when one is due.
    void serveLines();

    MemoryMap& memory_;
    uint8_t lastOpcode_ = 0xEA;  // the last instruction run, and its cycles
    int lastCycles_ = 2;
    uint8_t flagsBeforeLateI_ = 0;  // P before the last CLI, SEI or PLP
};

}  // namespace wavora
