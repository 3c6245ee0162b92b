// The kinds each instruction set refuses, and every error letter of the
// encoder with the bytes that are still emitted after it.
#include "isa_support.h"

#include <gtest/gtest.h>

namespace {

using isa::Encoding;

// Refused per set: error "o", nothing emitted, the rest of the line ignored.
struct Refused {
    // Begins each test name built in refusedCases, so it holds letters and digits only.
    std::string set;
    // Written as the first line of each generated program, because assembly starts on the Z80
    // whatever set the previous program chose.
    std::string directive;
    // Each line becomes a program and a test of its own, so a refusal that stops working is
    // reported by name and cannot hide behind another error. Two lines of one set must differ in
    // more than punctuation, since punctuation is lost in the test name.
    std::vector<std::string> lines;
};

// The words in capitals are no instructions: ABS, for example, is what .area takes in parentheses.
// Standing where an instruction belongs, they must be refused with the same letter as an
// instruction of another set.
const std::vector<Refused> refused = {
    {"Z80", ".z80",
     {"otim", "slp", "in0 a,(5)", "out0 (5),a", "mlt bc", "tst b", "tstio #1", "lda hl,(sp)", "ldh a,(c)",
      "ldhl sp,#1", "stop", "mulub a,b", "muluw hl,bc", "ABS"}},
    {"R800", ".r800",
     {"sll b", "otim", "in0 a,(5)", "out0 (5),a", "mlt bc", "tst b", "tstio #1", "lda hl,(sp)", "ldh a,(c)",
      "ldhl sp,#1", "stop", "CON"}},
    {"HD64180", ".hd64", {"lda hl,(sp)", "ldh a,(c)", "ldhl sp,#1", "stop", "mulub a,b", "PAG"}},
    {"GameBoy", ".dmg",
     {"ex de,hl", "in a,(5)", "out (5),a", "djnz .", "mulub a,b", "otim", "in0 a,(5)", "out0 (5),a", "mlt bc",
      "tst b", "tstio #1", "sll b", "ldir", "neg", "retn", "exx", "im 1", "OVR"}},
};

std::vector<Encoding> refusedCases() {
    std::vector<Encoding> out;
    for (const Refused& r : refused)
        for (const std::string& l : r.lines) {
            std::string name = r.set;
            // GoogleTest takes only letters, digits and underscores in a parameter name. The cast
            // is needed because isalnum is undefined for a negative char.
            for (char c : l) name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
            // The empty byte string is part of the check: a refused line must leave no opcode or
            // operand bytes behind, besides giving error "o".
            out.push_back({name, "\t" + r.directive + "\n\t" + l + "\n", "", "o"});
        }
    return out;
}

class RefusedKind : public testing::TestWithParam<Encoding> {};

TEST_P(RefusedKind, ErrorO) { isa::checkEncoding(GetParam()); }

// The names must be unique within the suite, or GoogleTest stops at registration; the set name in
// front keeps "stop" on the Z80 apart from "stop" on the R800.
INSTANTIATE_TEST_SUITE_P(Quorel, RefusedKind, testing::ValuesIn(refusedCases()),
                         [](const testing::TestParamInfo<Encoding>& info) { return info.param.name; });

// Each row holds a name, the source, the expected bytes and the expected error letters. A bit
// number keeps its low three bits: 9 becomes 1, so set 9,(hl) gives CB CE, and -2 becomes 6. A bad
// rst or im falls back to 0, giving C7 or ED 46. A jr displacement counts from the next
// instruction: .+129 gives 127, or 7F, while .+130 gives 128, which is emitted as 80 with error
// "a". In the relocatable rows "here" lies at offset 1, and that offset is still encoded: im here
// gives ED 56, which is im 1.
const std::vector<Encoding> errorCases = {
    // Emitted with a substitute value, then error "a".
    {"BitAboveSeven", "\tbit 8,b\n", "CB 40", "a"},
    {"SetAboveSevenOnHl", "\tset 9,(hl)\n", "CB CE", "a"},
    {"ResAboveSevenIndexed", "\tres 15,5(ix)\n", "DD CB 05 BE", "a"},
    {"BitNegative", "\tbit -2,c\n", "CB 71", "a"},
    {"RstNotAMultipleOfEight", "\trst 7\n", "C7", "a"},
    {"RstAboveRange", "\trst 0x40\n", "C7", "a"},
    {"RstTop", "\trst 0x38\n", "FF", ""},
    {"ImThree", "\tim 3\n", "ED 46", "a"},
    {"ImNegative", "\tim -1\n", "ED 46", "a"},
    {"JrPo", "\tjr po,.\n", "18 FE", "a"},
    {"JrPe", "\tjr pe,.\n", "18 FE", "a"},
    {"JrP", "\tjr p,.\n", "18 FE", "a"},
    {"JrM", "\tjr m,.\n", "18 FE", "a"},
    {"JrToItself", "\tjr .\n", "18 FE", ""},
    {"Jr127Ahead", "\tjr .+129\n", "18 7F", ""},
    {"Jr128AheadOutOfRange", "\tjr .+130\n", "18 80", "a"},
    {"Jr128Back", "\tjr .-126\n", "18 80", ""},
    {"Jr129BackOutOfRange", "\tjr .-127\n", "18 7F", "a"},
    {"JrToLabel127Ahead", "\tjr far\n\t.ds 127\nfar:\n", "18 7F", "", 1},
    {"JrToLabel128AheadOutOfRange", "\tjr far\n\t.ds 128\nfar:\n", "18 80", "a", 1},
    {"JrToLabel128Back", "back:\t.ds 126\n\tjr back\n", "18 80", ""},
    {"JrToLabel129BackOutOfRange", "back:\t.ds 127\n\tjr back\n", "18 7F", "a"},
    {"DjnzOutOfRange", "\tdjnz .+200\n", "10 C6", "a"},
    {"JrAcrossTheMiddleOfMemory", "\t.area A (ABS)\n\t.org 0x7FF0\n\tjr .+0x20\n", "18 1E", ""},
    {"JrAroundTheTopOfMemory", "\t.area A (ABS)\n\t.org 0xFFF0\n\tjr .+0x20\n", "18 1E", ""},
    {"LogicFirstNotA", "\tand b,c\n", "A1", "a"},
    {"SubFirstNotA", "\tsub b,#5\n", "D6 05", "a"},
    {"RotateFirstNotA", "\trl b,c\n", "CB 11", "a"},
    {"LogicFirstA", "\tand a,c\n", "A1", ""},
    // Error "a" with nothing emitted.
    {"LoadBcFromB", "\tld (bc),b\n", "", "a"},
    {"ExchangeBcDe", "\tex bc,de\n", "", "a"},
    {"PushSp", "\tpush sp\n", "", "a"},
    {"PushByte", "\tpush b\n", "", "a"},
    {"AddIxHl", "\tadd ix,hl\n", "", "a"},
    {"AddIxIy", "\tadd ix,iy\n", "", "a"},
    {"AddHlIx", "\tadd hl,ix\n", "", "a"},
    {"AdcIx", "\tadc ix,bc\n", "", "a"},
    {"JpBc", "\tjp (bc)\n", "", "a"},
    {"JpDisplaced", "\tjp 2(ix)\n", "", "a"},
    {"IncBc", "\tinc (bc)\n", "", "a"},
    {"HFromIndexHalf", "\tld h,ixl\n", "", "a"},
    {"IndexHalfFromOtherIndex", "\tld ixh,iyl\n", "", "a"},
    {"IndexHalfFromH", "\tld iyh,h\n", "", "a"},
    {"IndexHalfFromHl", "\tld ixh,(hl)\n", "", "a"},
    {"IndexHalfFromIndexed", "\tld iyl,5(iy)\n", "", "a"},
    {"IndexHalfFromOtherIndexed", "\tld ixl,-1(iy)\n", "", "a"},
    {"RotateLoadFromHl", "\tld b,rlc (hl)\n", "", "a"},
    {"ResLoadBitAboveSeven", "\tld b,res 8,3(ix)\n", "", "a"},
    {"OutNonzeroImmediate", "\tout (c),#1\n", "", "a"},
    {"InFromHl", "\tin a,(hl)\n", "", "a"},
    {"RotateIndexHalf", "\trlc ixh\n", "", "a"},
    {"GameBoyAdcHl", "\t.dmg\n\tadc hl,bc\n", "", "a"},
    {"GameBoyPushHlPlus", "\t.dmg\n\tpush hl+\n", "", "a"},
    {"GameBoyIncHlPlus", "\t.dmg\n\tinc hl+\n", "", "a"},
    {"GameBoyLoadHlPlusImmediate", "\t.dmg\n\tld hl+,#5\n", "", "a"},
    {"GameBoyBFromHlPlus", "\t.dmg\n\tld b,(hl+)\n", "", "a"},
    {"GameBoyIncThroughHlPlus", "\t.dmg\n\tinc (hl-)\n", "", "a"},
    {"GameBoyLdaFromBc", "\t.dmg\n\tlda bc,5(sp)\n", "", "a"},
    {"GameBoyLoadBcAddress", "\t.dmg\n\tld bc,(0x1234)\n", "", "a"},
    {"GameBoyRetPe", "\t.dmg\n\tret pe\n", "", "a"},
    {"GameBoyJrPoStillUnconditional", "\t.dmg\n\tjr po,.\n", "18 FE", "a"},
    // Error "q": the rest of the statement is abandoned.
    {"RetWithoutCondition", "\tret xx\n", "", "q"},
    {"JrConditionWithoutComma", "\tjr nz .\n", "", "q"},
    {"CallConditionWithoutComma", "\tcall z 5\n", "", "q"},
    {"ExWithoutComma", "\tex de\n", "", "q"},
    // Error "r": not absolute where a number is needed.
    {"ImRelocatable", "\tnop\nhere:\tim here\n", "00 ED 56", "r"},
    {"BitRelocatable", "\tnop\nhere:\tbit here,b\n", "00 CB 48", "r"},
    {"RstRelocatable", "\tnop\nhere:\trst here+0x37\n", "00 FF", "r"},
    {"ResLoadRelocatable", "\tnop\nhere:\tld a,res here,2(iy)\n", "00 FD CB 02 8F", "r"},
};

// A suite apart from RefusedKind, so that the names of the two tables cannot collide and either
// can be run alone with a filter.
class EncoderError : public testing::TestWithParam<Encoding> {};

// Bytes and letters are checked together, since many rows expect both: an error here does not
// imply that nothing was emitted.
TEST_P(EncoderError, LettersAndBytes) { isa::checkEncoding(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Quorel, EncoderError, testing::ValuesIn(errorCases),
                         [](const testing::TestParamInfo<Encoding>& info) { return info.param.name; });

// After a selection directive, every pass assembles the later lines alike;
// each pass starts on the Z80 again.
TEST(InstructionSet, SelectedPerLineInEveryPass) {
    // Each instruction needs its own directive to have taken effect: exx would be refused if .dmg
    // still held, mlt hl under .z80 and muluw under .z180. The bytes are 2A, D9, ED 6C and ED C3
    // in turn.
    isa::checkEncoding({"Switch", "\t.dmg\n\tld a,(hl+)\n\t.z80\n\texx\n\t.z180\n\tmlt hl\n\t.r800\n\tmuluw hl,bc\n",
                        "2A D9 ED 6C ED C3", ""});
    // The last line leaves the Game Boy selected. If the next pass began with that set, exx would
    // be refused with "o". The forward label makes the jump depend on a later pass; its
    // displacement 1 skips the single byte of exx.
    isa::checkEncoding({"StartsAsZ80", "\tjr fwd\n\texx\nfwd:\t.dmg\n", "18 01 D9", ""});
    // No set refuses swap, not even the R800, which refuses sll b, although CB 30 is also the
    // Z80's code for sll b.
    for (const char* set : {".z80", ".hd64", ".r800", ".dmg"})
        isa::checkEncoding({"SwapEverywhere", std::string("\t") + set + "\n\tswap b\n", "CB 30", ""});
}

}  // namespace
