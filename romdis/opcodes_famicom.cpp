// 6502 opcodes: the documented instructions only; every other byte,
// including the 65C02 and HuC6280 additions, is undefined.
#include "opcode_table.h"

namespace {
// Copies the shared "db" entry, so an undefined byte has Implied mode and no access flags. Its
// mnemonic matches neither "rts" nor "jmp", so no note table is looked for behind it, and with no
// access flags it never gets a register name. In this table the last entry of every source line is
// ud, because no opcode ending in 3, 7, B or F is defined here. An entry dropped or added by
// mistake shows up as a line that breaks this pattern.
constexpr OpcodeEntry ud = undefinedOpcode;  // keeps the rows lined up
}

// The position is the opcode: each block covers one high nibble, in four lines of four. Opcode
// 0xB1 is block Bx, first line, second entry: lda IndirectIndexed, with AccessRead added by op. A
// missing entry would still compile, but would shift all later opcodes and leave a null mnemonic
// at the end, which OpcodeEntry::is cannot compare. Spelling matters, since access flags and the
// rts/jmp test go by mnemonic. The mode matters too: asl ZeroPage (0x06) counts as a write, asl
// Accumulator (0x0A) as no access. The header's extern declaration gives this const array external
// linkage.
const OpcodeEntry famicomOpcodes[256] = {
    // 0x
    op("brk", Implied), op("ora", IndexedIndirect), ud, ud,
    ud, op("ora", ZeroPage), op("asl", ZeroPage), ud,
    op("php", Implied), op("ora", Immediate), op("asl", Accumulator), ud,
    ud, op("ora", Absolute), op("asl", Absolute), ud,
    // 1x
    op("bpl", Relative), op("ora", IndirectIndexed), ud, ud,
    ud, op("ora", ZeroPageX), op("asl", ZeroPageX), ud,
    op("clc", Implied), op("ora", AbsoluteY), ud, ud,
    ud, op("ora", AbsoluteX), op("asl", AbsoluteX), ud,
    // 2x
    op("jsr", Absolute), op("and", IndexedIndirect), ud, ud,
    op("bit", ZeroPage), op("and", ZeroPage), op("rol", ZeroPage), ud,
    op("plp", Implied), op("and", Immediate), op("rol", Accumulator), ud,
    op("bit", Absolute), op("and", Absolute), op("rol", Absolute), ud,
    // 3x
    op("bmi", Relative), op("and", IndirectIndexed), ud, ud,
    ud, op("and", ZeroPageX), op("rol", ZeroPageX), ud,
    op("sec", Implied), op("and", AbsoluteY), ud, ud,
    ud, op("and", AbsoluteX), op("rol", AbsoluteX), ud,
    // 4x
    op("rti", Implied), op("eor", IndexedIndirect), ud, ud,
    ud, op("eor", ZeroPage), op("lsr", ZeroPage), ud,
    op("pha", Implied), op("eor", Immediate), op("lsr", Accumulator), ud,
    op("jmp", Absolute), op("eor", Absolute), op("lsr", Absolute), ud,
    // 5x
    op("bvc", Relative), op("eor", IndirectIndexed), ud, ud,
    ud, op("eor", ZeroPageX), op("lsr", ZeroPageX), ud,
    op("cli", Implied), op("eor", AbsoluteY), ud, ud,
    ud, op("eor", AbsoluteX), op("lsr", AbsoluteX), ud,
    // 6x
    op("rts", Implied), op("adc", IndexedIndirect), ud, ud,
    ud, op("adc", ZeroPage), op("ror", ZeroPage), ud,
    op("pla", Implied), op("adc", Immediate), op("ror", Accumulator), ud,
    op("jmp", Indirect), op("adc", Absolute), op("ror", Absolute), ud,
    // 7x
    op("bvs", Relative), op("adc", IndirectIndexed), ud, ud,
    ud, op("adc", ZeroPageX), op("ror", ZeroPageX), ud,
    op("sei", Implied), op("adc", AbsoluteY), ud, ud,
    ud, op("adc", AbsoluteX), op("ror", AbsoluteX), ud,
    // 8x
    ud, op("sta", IndexedIndirect), ud, ud,
    op("sty", ZeroPage), op("sta", ZeroPage), op("stx", ZeroPage), ud,
    op("dey", Implied), ud, op("txa", Implied), ud,
    op("sty", Absolute), op("sta", Absolute), op("stx", Absolute), ud,
    // 9x
    op("bcc", Relative), op("sta", IndirectIndexed), ud, ud,
    op("sty", ZeroPageX), op("sta", ZeroPageX), op("stx", ZeroPageY), ud,
    op("tya", Implied), op("sta", AbsoluteY), op("txs", Implied), ud,
    ud, op("sta", AbsoluteX), ud, ud,
    // Ax
    op("ldy", Immediate), op("lda", IndexedIndirect), op("ldx", Immediate), ud,
    op("ldy", ZeroPage), op("lda", ZeroPage), op("ldx", ZeroPage), ud,
    op("tay", Implied), op("lda", Immediate), op("tax", Implied), ud,
    op("ldy", Absolute), op("lda", Absolute), op("ldx", Absolute), ud,
    // Bx
    op("bcs", Relative), op("lda", IndirectIndexed), ud, ud,
    op("ldy", ZeroPageX), op("lda", ZeroPageX), op("ldx", ZeroPageY), ud,
    op("clv", Implied), op("lda", AbsoluteY), op("tsx", Implied), ud,
    op("ldy", AbsoluteX), op("lda", AbsoluteX), op("ldx", AbsoluteY), ud,
    // Cx
    op("cpy", Immediate), op("cmp", IndexedIndirect), ud, ud,
    op("cpy", ZeroPage), op("cmp", ZeroPage), op("dec", ZeroPage), ud,
    op("iny", Implied), op("cmp", Immediate), op("dex", Implied), ud,
    op("cpy", Absolute), op("cmp", Absolute), op("dec", Absolute), ud,
    // Dx
    op("bne", Relative), op("cmp", IndirectIndexed), ud, ud,
    ud, op("cmp", ZeroPageX), op("dec", ZeroPageX), ud,
    op("cld", Implied), op("cmp", AbsoluteY), ud, ud,
    ud, op("cmp", AbsoluteX), op("dec", AbsoluteX), ud,
    // Ex
    op("cpx", Immediate), op("sbc", IndexedIndirect), ud, ud,
    op("cpx", ZeroPage), op("sbc", ZeroPage), op("inc", ZeroPage), ud,
    op("inx", Implied), op("sbc", Immediate), op("nop", Implied), ud,
    op("cpx", Absolute), op("sbc", Absolute), op("inc", Absolute), ud,
    // Fx
    op("beq", Relative), op("sbc", IndirectIndexed), ud, ud,
    ud, op("sbc", ZeroPageX), op("inc", ZeroPageX), ud,
    op("sed", Implied), op("sbc", AbsoluteY), ud, ud,
    ud, op("sbc", AbsoluteX), op("inc", AbsoluteX), ud,
};
