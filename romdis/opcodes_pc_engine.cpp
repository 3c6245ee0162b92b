// HuC6280 opcodes: the 6502 set, the 65C02 additions and the HuC6280's own
// instructions. One line per high nibble of the opcode.
#include "opcode_table.h"

namespace {
// Stands for a byte listed as one "db", with no access flags. Here the gaps are fewer than in the
// 6502 table, but the column of opcodes ending in B is ud throughout, which helps to check the
// alignment of a row. Two other columns serve the same purpose: opcodes ending in 7 run from rmb0
// to rmb7 and then smb0 to smb7, and those ending in F run from bbr0 to bbr7 and then bbs0 to
// bbs7. Replacing a ud changes both the text and the number of bytes consumed for that opcode.
constexpr OpcodeEntry ud = undefinedOpcode;  // keeps the rows lined up
}

// Indexed by opcode, so order and count must stay exact. The mode of a tst entry describes only
// the operand behind its immediate byte: 0x93 is tst Absolute, where size() adds one to the three
// bytes of the mode, giving four. Access flags need both a memory mode and a listed mnemonic. Thus
// stz Absolute (0x9C) is a write, while bit Immediate (0x89), rmb0 ZeroPage (0x07) and jmp
// AbsoluteX (0x7C) carry no flags. The block transfers have none either, so their addresses get no
// register names. The numbered names such as rmb0 are whole mnemonics, not a name plus operand.
const OpcodeEntry pcEngineOpcodes[256] = {
    // 0x
    op("brk", Implied), op("ora", IndexedIndirect), op("sxy", Implied), op("st0", Immediate),
    op("tsb", ZeroPage), op("ora", ZeroPage), op("asl", ZeroPage), op("rmb0", ZeroPage),
    op("php", Implied), op("ora", Immediate), op("asl", Accumulator), ud,
    op("tsb", Absolute), op("ora", Absolute), op("asl", Absolute), op("bbr0", ZeroPageRelative),
    // 1x
    op("bpl", Relative), op("ora", IndirectIndexed), op("ora", ZeroPageIndirect), op("st1", Immediate),
    op("trb", ZeroPage), op("ora", ZeroPageX), op("asl", ZeroPageX), op("rmb1", ZeroPage),
    op("clc", Implied), op("ora", AbsoluteY), op("ina", Implied), ud,
    op("trb", Absolute), op("ora", AbsoluteX), op("asl", AbsoluteX), op("bbr1", ZeroPageRelative),
    // 2x
    op("jsr", Absolute), op("and", IndexedIndirect), op("sax", Implied), op("st2", Immediate),
    op("bit", ZeroPage), op("and", ZeroPage), op("rol", ZeroPage), op("rmb2", ZeroPage),
    op("plp", Implied), op("and", Immediate), op("rol", Accumulator), ud,
    op("bit", Absolute), op("and", Absolute), op("rol", Absolute), op("bbr2", ZeroPageRelative),
    // 3x
    op("bmi", Relative), op("and", IndirectIndexed), op("and", ZeroPageIndirect), ud,
    op("bit", ZeroPageX), op("and", ZeroPageX), op("rol", ZeroPageX), op("rmb3", ZeroPage),
    op("sec", Implied), op("and", AbsoluteY), op("dea", Implied), ud,
    op("bit", AbsoluteX), op("and", AbsoluteX), op("rol", AbsoluteX), op("bbr3", ZeroPageRelative),
    // 4x
    op("rti", Implied), op("eor", IndexedIndirect), op("say", Implied), op("tma", Immediate),
    op("bsr", Relative), op("eor", ZeroPage), op("lsr", ZeroPage), op("rmb4", ZeroPage),
    op("pha", Implied), op("eor", Immediate), op("lsr", Accumulator), ud,
    op("jmp", Absolute), op("eor", Absolute), op("lsr", Absolute), op("bbr4", ZeroPageRelative),
    // 5x
    op("bvc", Relative), op("eor", IndirectIndexed), op("eor", ZeroPageIndirect), op("tam", Immediate),
    ud, op("eor", ZeroPageX), op("lsr", ZeroPageX), op("rmb5", ZeroPage),
    op("cli", Implied), op("eor", AbsoluteY), op("phy", Implied), ud,
    ud, op("eor", AbsoluteX), op("lsr", AbsoluteX), op("bbr5", ZeroPageRelative),
    // 6x
    op("rts", Implied), op("adc", IndexedIndirect), op("cla", Implied), ud,
    op("stz", ZeroPage), op("adc", ZeroPage), op("ror", ZeroPage), op("rmb6", ZeroPage),
    op("pla", Implied), op("adc", Immediate), op("ror", Accumulator), ud,
    op("jmp", Indirect), op("adc", Absolute), op("ror", Absolute), op("bbr6", ZeroPageRelative),
    // 7x
    op("bvs", Relative), op("adc", IndirectIndexed), op("adc", ZeroPageIndirect), op("tii", BlockTransfer),
    op("stz", ZeroPageX), op("adc", ZeroPageX), op("ror", ZeroPageX), op("rmb7", ZeroPage),
    op("sei", Implied), op("adc", AbsoluteY), op("ply", Implied), ud,
    op("jmp", AbsoluteX), op("adc", AbsoluteX), op("ror", AbsoluteX), op("bbr7", ZeroPageRelative),
    // 8x
    op("bra", Relative), op("sta", IndexedIndirect), op("clx", Implied), op("tst", ZeroPage),
    op("sty", ZeroPage), op("sta", ZeroPage), op("stx", ZeroPage), op("smb0", ZeroPage),
    op("dey", Implied), op("bit", Immediate), op("txa", Implied), ud,
    op("sty", Absolute), op("sta", Absolute), op("stx", Absolute), op("bbs0", ZeroPageRelative),
    // 9x
    op("bcc", Relative), op("sta", IndirectIndexed), op("sta", ZeroPageIndirect), op("tst", Absolute),
    op("sty", ZeroPageX), op("sta", ZeroPageX), op("stx", ZeroPageY), op("smb1", ZeroPage),
    op("tya", Implied), op("sta", AbsoluteY), op("txs", Implied), ud,
    op("stz", Absolute), op("sta", AbsoluteX), op("stz", AbsoluteX), op("bbs1", ZeroPageRelative),
    // Ax
    op("ldy", Immediate), op("lda", IndexedIndirect), op("ldx", Immediate), op("tst", ZeroPageX),
    op("ldy", ZeroPage), op("lda", ZeroPage), op("ldx", ZeroPage), op("smb2", ZeroPage),
    op("tay", Implied), op("lda", Immediate), op("tax", Implied), ud,
    op("ldy", Absolute), op("lda", Absolute), op("ldx", Absolute), op("bbs2", ZeroPageRelative),
    // Bx
    op("bcs", Relative), op("lda", IndirectIndexed), op("lda", ZeroPageIndirect), op("tst", AbsoluteX),
    op("ldy", ZeroPageX), op("lda", ZeroPageX), op("ldx", ZeroPageY), op("smb3", ZeroPage),
    op("clv", Implied), op("lda", AbsoluteY), op("tsx", Implied), ud,
    op("ldy", AbsoluteX), op("lda", AbsoluteX), op("ldx", AbsoluteY), op("bbs3", ZeroPageRelative),
    // Cx
    op("cpy", Immediate), op("cmp", IndexedIndirect), op("cly", Implied), op("tdd", BlockTransfer),
    op("cpy", ZeroPage), op("cmp", ZeroPage), op("dec", ZeroPage), op("smb4", ZeroPage),
    op("iny", Implied), op("cmp", Immediate), op("dex", Implied), ud,
    op("cpy", Absolute), op("cmp", Absolute), op("dec", Absolute), op("bbs4", ZeroPageRelative),
    // Dx
    op("bne", Relative), op("cmp", IndirectIndexed), op("cmp", ZeroPageIndirect), op("tin", BlockTransfer),
    ud, op("cmp", ZeroPageX), op("dec", ZeroPageX), op("smb5", ZeroPage),
    op("cld", Implied), op("cmp", AbsoluteY), op("phx", Implied), ud,
    ud, op("cmp", AbsoluteX), op("dec", AbsoluteX), op("bbs5", ZeroPageRelative),
    // Ex
    op("cpx", Immediate), op("sbc", IndexedIndirect), ud, op("tia", BlockTransfer),
    op("cpx", ZeroPage), op("sbc", ZeroPage), op("inc", ZeroPage), op("smb6", ZeroPage),
    op("inx", Implied), op("sbc", Immediate), op("nop", Implied), ud,
    op("cpx", Absolute), op("sbc", Absolute), op("inc", Absolute), op("bbs6", ZeroPageRelative),
    // Fx
    op("beq", Relative), op("sbc", IndirectIndexed), op("sbc", ZeroPageIndirect), op("tai", BlockTransfer),
    op("set", Implied), op("sbc", ZeroPageX), op("inc", ZeroPageX), op("smb7", ZeroPage),
    op("sed", Implied), op("sbc", AbsoluteY), op("plx", Implied), ud,
    ud, op("sbc", AbsoluteX), op("inc", AbsoluteX), op("bbs7", ZeroPageRelative),
};
