// The addressing modes shared by both instruction sets: how long an
// instruction of each mode is and how its operand is printed.
#pragma once

#include <cstdint>

enum AddrMode : uint32_t {
    Implied,
    Immediate,
    Accumulator,
    ZeroPage,
    ZeroPageX,
    ZeroPageY,
    Relative,
    Absolute,
    AbsoluteX,
    AbsoluteY,
    Indirect,
    IndexedIndirect,
    IndirectIndexed,
    BlockTransfer,
    ZeroPageIndirect,
    ZeroPageRelative,
};

struct AddrModeInfo {
    int length;                 // bytes of the instruction, opcode included
    const char* operandFormat;  // printed after the mnemonic and its tab
};

// Indexed by AddrMode.
inline constexpr AddrModeInfo addrModeInfo[] = {
    {1, "\t\t"},
    {2, "#$%02X\t\t"},
    {1, "a\t\t"},
    {2, "$%02X\t\t"},
    {2, "$%02X,x\t\t"},
    {2, "$%02X,y\t\t"},
    {2, "$%04X\t\t"},
    {3, "$%04X\t\t"},
    {3, "$%04X,x\t\t"},
    {3, "$%04X,y\t\t"},
    {3, "($%04X)\t\t"},
    {2, "($%02X,x)\t\t"},
    {2, "($%02X),y\t\t"},
    {7, "$%04X,%04X,%04X\t"},
    {2, "($%02X)\t\t"},
    {3, "$%02X,$%04X\t"},
};
static_assert(sizeof addrModeInfo / sizeof addrModeInfo[0] == ZeroPageRelative + 1);
