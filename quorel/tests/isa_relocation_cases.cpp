// Instruction operands that the linker must finish: relocatable immediates,
// and relative branches to another area, to an external symbol or to an
// absolute address, each checked as the whole object file.
#include "kit_harness.h"

#include <gtest/gtest.h>

namespace {

using kit::Case;

Case object(std::string name, std::string source, std::string expected) {
    Case c;
    c.name = std::move(name);
    c.run.args = {"-ox", "t"};
    c.run.files = {{"t.asm", std::move(source)}};
    c.expect.out = "\n";
    c.expect.written = {{"t.o", std::move(expected)}};
    return c;
}

const std::string head = "XL\n";

std::vector<Case> cases() {
    return {
        // A relocatable byte fills two bytes of the T line, mode 09 (89 for
        // the high byte); a word mode 00; against the symbol with 02 added.
        object("Immediates",
               "\tnop\nhere:\tld a,#here\n\tld hl,#here\n\tld a,#>here\n\t.globl ext\n\tld a,#ext\n\tcall ext\n",
               head +
                   "H 1 areas 2 global symbols\nS ext Ref0000\nS .__.ABS. Def0000\nA _CODE size D flags 0\n"
                   "T 00 00 00 3E 01 00 21 01 00 3E 01 00 3E\n"
                   "R 00 00 00 00 09 04 00 00 00 07 00 00 89 0A 00 00\n"
                   "T 09 00 00 00 CD 00 00\nR 00 00 00 00 0B 02 00 00 02 05 00 00\n"),
        object("IndexedDisplacementAndImmediate", "\t.globl d, n\n\tld 0(ix),#n\n\tld a,d(iy)\n",
               head +
                   "H 1 areas 3 global symbols\nS d Ref0000\nS n Ref0000\nS .__.ABS. Def0000\n"
                   "A _CODE size 7 flags 0\n"
                   "T 00 00 DD 36 00 00 00 FD 7E 00 00\nR 00 00 00 00 0B 05 01 00 0B 09 00 00\n"),
        // Relative branches the linker resolves: mode 0D against an area.
        object("BranchToAnotherArea", "\t.area OTHER\nthere:\tnop\n\t.area _CODE\n\tjr there\n\tdjnz there\n",
               head +
                   "H 2 areas 1 global symbols\nS .__.ABS. Def0000\nA _CODE size 4 flags 0\n"
                   "A OTHER size 1 flags 0\nT 00 00 00\nR 00 00 01 00\n"
                   "T 00 00 18 00 00 10 00 00\nR 00 00 00 00 0D 03 01 00 0D 06 01 00\n"),
        // Mode 0F against an external symbol.
        object("BranchToExternal", "\t.globl ext\n\tjr ext\n\tdjnz ext+2\n",
               head +
                   "H 1 areas 2 global symbols\nS ext Ref0000\nS .__.ABS. Def0000\nA _CODE size 4 flags 0\n"
                   "T 00 00 18 00 00 10 02 00\nR 00 00 00 00 0F 03 00 00 0F 06 00 00\n"),
        // An absolute target becomes a reference to .__.ABS.
        object("BranchToAbsolute", "\tnop\n\tjr 0x1234\n\tjr nz,0\n",
               head +
                   "H 1 areas 1 global symbols\nS .__.ABS. Def0000\nA _CODE size 5 flags 0\n"
                   "T 00 00 00 18 34 12 20 00 00\nR 00 00 00 00 0F 04 00 00 0F 07 00 00\n"),
        // In the same area the displacement is final at once.
        object("BranchInArea", "loop:\tnop\n\tjr loop\n\tdjnz loop\n",
               head + "H 1 areas 1 global symbols\nS .__.ABS. Def0000\nA _CODE size 5 flags 0\n"
                      "T 00 00 00 18 FD 10 FB\nR 00 00 00 00\n"),
        // The port of "in" and "out" is the low byte, fixed now.
        object("PortByteNotRelocated", "\t.globl port\n\tin a,(port+1)\nhere:\tout (here),a\n",
               head + "H 1 areas 2 global symbols\nS port Ref0000\nS .__.ABS. Def0000\nA _CODE size 4 flags 0\n"
                      "T 00 00 DB 01 D3 02\nR 00 00 00 00\n"),
        // The Game Boy's relocatable bytes: ldh and the sp offsets.
        object("GameBoyBytes", "\t.dmg\n\t.globl io, k\n\tldh (io),a\n\tlda hl,k(sp)\n",
               head +
                   "H 1 areas 3 global symbols\nS io Ref0000\nS k Ref0000\nS .__.ABS. Def0000\n"
                   "A _CODE size 4 flags 0\n"
                   "T 00 00 E0 00 00 F8 00 00\nR 00 00 00 00 0B 03 00 00 0B 06 01 00\n"),
    };
}

class OperandRelocation : public testing::TestWithParam<Case> {};

TEST_P(OperandRelocation, ObjectFile) { kit::checkCase("quorel", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Quorel, OperandRelocation, testing::ValuesIn(cases()), KIT_CASE_NAME);

}  // namespace
