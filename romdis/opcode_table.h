// The two opcode tables, 6502 (Famicom) and HuC6280 (PC-Engine), indexed by
// the opcode byte. Each entry holds the mnemonic and a mode word: the
// AddrMode in bits 0-7 and the access flags in bits 8 and 9.
#pragma once

#include "addr_mode.h"
#include "cpu_mode.h"

#include <cstdint>
#include <string_view>

inline constexpr uint32_t AccessRead = 0x100;
inline constexpr uint32_t AccessWrite = 0x200;
inline constexpr uint32_t AccessMask = AccessRead | AccessWrite;

struct OpcodeEntry {
    const char* mnemonic;
    uint32_t mode;

    AddrMode addrMode() const { return static_cast<AddrMode>(mode & 0xFF); }
    uint32_t access() const { return mode & AccessMask; }
    bool is(std::string_view name) const { return name == mnemonic; }
    // "tst" carries an immediate byte ahead of the operand its mode describes.
    bool isTst() const { return is("tst"); }
    // Bytes the instruction occupies, the immediate of "tst" included.
    int size() const { return addrModeInfo[addrMode()].length + (isTst() ? 1 : 0); }
};

// Which accesses an instruction makes to its memory operand, by mnemonic.
constexpr uint32_t accessOf(std::string_view mnemonic) {
    for (std::string_view reader : {"ora", "and", "eor", "adc", "sbc", "cmp", "cpx", "cpy", "bit", "lda", "ldx", "ldy", "tst"})
        if (mnemonic == reader) return AccessRead;
    // Read-modify-write instructions count as writes only.
    for (std::string_view writer : {"sta", "stx", "sty", "stz", "asl", "lsr", "rol", "ror", "inc", "dec", "tsb", "trb"})
        if (mnemonic == writer) return AccessWrite;
    return 0;
}

constexpr bool addressesMemory(AddrMode mode) {
    switch (mode) {
    case ZeroPage: case ZeroPageX: case ZeroPageY: case Absolute: case AbsoluteX: case AbsoluteY:
    case Indirect: case IndexedIndirect: case IndirectIndexed: case ZeroPageIndirect:
        return true;
    default:
        return false;
    }
}

// A table entry; memory operands get the access flags of their mnemonic.
constexpr OpcodeEntry op(const char* mnemonic, AddrMode mode) {
    return {mnemonic, mode | (addressesMemory(mode) ? accessOf(mnemonic) : 0)};
}

// An opcode that the processor does not define: listed as a data byte.
inline constexpr OpcodeEntry undefinedOpcode{"db", Implied};

extern const OpcodeEntry pcEngineOpcodes[256];
extern const OpcodeEntry famicomOpcodes[256];

// The entry of an opcode byte in the table of the current CpuMode.
inline const OpcodeEntry& opcodeEntry(uint8_t opcode) {
    return (cpuMode == CpuMode::PCEngine ? pcEngineOpcodes : famicomOpcodes)[opcode];
}
