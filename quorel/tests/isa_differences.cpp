// Where quorel and the GNU assembler of binutils-z80 part ways on purpose:
// forms that only one of them accepts, and forms they encode differently.
// Each row holds quorel's bytes and errors, and what the GNU assembler does
// with the nearest text in its own syntax, which the test confirms too, so
// that a row that stops being a difference shows.
#include "isa_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const std::string gnuAs = "/usr/bin/z80-unknown-coff-as";
const std::string gnuObjcopy = "/usr/bin/z80-unknown-coff-objcopy";
const std::string z80Full = "z80+xyhl+infc+outc0+sli+xdcb";
const std::string refused = "refused";

struct Difference {
    isa::Encoding ours;
    std::string march;
    std::string gnu;       // the GNU text
    std::string gnuBytes;  // its bytes, or `refused`
};

void PrintTo(const Difference& d, std::ostream* os) { *os << d.ours.name; }

const std::vector<Difference> differences = {
    // Written forms that the GNU assembler has no syntax for.
    {{"OutPortFromHl", "\tout (c),(hl)\n", "ED 71", ""}, z80Full, "out (c),(hl)", refused},
    {{"ExchangeAfPrimeBothSides", "\tex af',af'\n", "08", ""}, z80Full, "ex af',af'", refused},
    {{"PushAfPrime", "\tpush af'\n", "F5", ""}, z80Full, "push af'", refused},
    {{"InFlagsFromPort0", "\t.hd64\n\tin0 f,(0x38)\n", "ED 30 38", ""}, "z180", "in0 f,(0x38)", refused},
    {{"MuluOneOperand", "\t.r800\n\tmulub b\n", "ED C1", ""}, "r800", "mulub b", refused},
    {{"MuluKeyword", "\t.r800\n\tmulu a,c\n", "ED C9", ""}, "r800", "mulu a,c", refused},
    {{"MulubFromH", "\t.r800\n\tmulub a,h\n", "ED E1", ""}, "r800", "mulub a,h", refused},
    {{"MulubFromA", "\t.r800\n\tmulub a,a\n", "ED F9", ""}, "r800", "mulub a,a", refused},
    {{"MuluwDe", "\t.r800\n\tmuluw hl,de\n", "ED D3", ""}, "r800", "muluw hl,de", refused},
    {{"MuluwHl", "\t.r800\n\tmuluw hl,hl\n", "ED E3", ""}, "r800", "muluw hl,hl", refused},
    {{"GameBoyHliDecrementNames", "\t.dmg\n\tld a,(hli)\n\tld (hld),a\n", "2A 32", ""}, "gbz80", "ld a,(hli)",
     "FA 00 00"},
    {{"GameBoyLdaOnSp", "\t.dmg\n\tlda sp,5(sp)\n\tlda hl,-2(sp)\n", "E8 05 F8 FE", ""}, "gbz80", "lda sp,5(sp)",
     refused},
    {{"GameBoyIxIsASymbol", "\t.dmg\nix = 0x1234\n\tld a,(ix)\n", "FA 34 12", ""}, "gbz80", "ld a,(ix)", "FA 00 00"},
    {{"LogicWithAccumulatorNamed", "\tsub a,b\n\tand a,#1\n", "90 E6 01", ""}, z80Full, "sub a,b", refused},
    // The GNU syntax here: an immediate without "#", an indexed operand as
    // (ix+d), the port register alone.
    {{"ImmediateWithoutHash", "\tld a,5\n", "", "a"}, z80Full, "ld a,5", "3E 05"},
    {{"OutZeroWithoutHash", "\tout (c),0\n", "", "a"}, z80Full, "out (c),0", "ED 71"},
    {{"IndexPlusDisplacement", "\tld a,(ix+5)\n", "3A 05 00", "u"}, z80Full, "ld a,(ix+5)", "DD 7E 05"},
    {{"InFlagsWithoutRegister", "\tin (c)\n", "", "q"}, z80Full, "in (c)", "ED 70"},
    // The displacement and port bytes are the low byte of the value, with no
    // range check.
    {{"DisplacementLowByte", "\tld a,200(ix)\n", "DD 7E C8", ""}, z80Full, "ld a,(ix+200)", refused},
    {{"PortLowByte", "\tin a,(0x1234)\n", "DB 34", ""}, z80Full, "in a,(0x1234)", "DB 34"},
    // Encoded differently.
    {{"MulubB", "\t.r800\n\tmulub a,b\n", "ED C1", ""}, "r800", "mulub a,b", "ED C5"},
    {{"MulubC", "\t.r800\n\tmulub a,c\n", "ED C9", ""}, "r800", "mulub a,c", "ED CD"},
    {{"MulubD", "\t.r800\n\tmulub a,d\n", "ED D1", ""}, "r800", "mulub a,d", "ED D5"},
    {{"MulubE", "\t.r800\n\tmulub a,e\n", "ED D9", ""}, "r800", "mulub a,e", "ED DD"},
    {{"GameBoyStopTakesTwoBytes", "\t.dmg\n\tstop\n", "10 00", ""}, "gbz80", "stop", "10"},
    // Refused here: the processor would read other instructions.
    {{"GameBoyRetPo", "\t.dmg\n\tret po\n", "", "a"}, "gbz80", "ret po", "E0"},
    {{"GameBoyJpPe", "\t.dmg\n\tjp pe,0x1234\n", "", "a"}, "gbz80", "jp pe,0x1234", "EA 34 12"},
    {{"GameBoyCallM", "\t.dmg\n\tcall m,0x1234\n", "", "a"}, "gbz80", "call m,0x1234", "FC 34 12"},
    {{"GameBoyLoadFromPortC", "\t.dmg\n\tld a,(c)\n", "", "a"}, "gbz80", "ld a,(c)", refused},
    {{"GameBoyExx", "\t.dmg\n\texx\n", "", "o"}, "gbz80", "exx", refused},
    {{"GameBoyIm", "\t.dmg\n\tim 1\n", "", "o"}, "gbz80", "im 1", refused},
    {{"HalfFromHl", "\tld ixh,(hl)\n", "", "a"}, z80Full, "ld ixh,(hl)", refused},
    {{"NegativeBitNumber", "\tbit -1,b\n", "CB 78", "a"}, z80Full, "bit -1,b", refused},
    {{"ByteRegisterInParentheses", "\tld a,(h)\n", "7E", "a"}, z80Full, "ld a,(h)", refused},
    {{"SllOnR800", "\t.r800\n\tsll b\n", "", "o"}, "r800+sli", "sll b", "CB 30"},
};

class GnuDifference : public testing::TestWithParam<Difference> {};

TEST_P(GnuDifference, OursAsListed) { isa::checkEncoding(GetParam().ours); }

TEST_P(GnuDifference, GnuAsListed) {
    if (access(gnuAs.c_str(), X_OK) != 0 || access(gnuObjcopy.c_str(), X_OK) != 0)
        GTEST_SKIP() << "binutils-z80 is not installed";
    const Difference& d = GetParam();
    kit::Run as;
    as.args = {"-march=" + d.march, "-o", "g.o", "g.s"};
    as.files = {{"g.s", "\t" + d.gnu + "\n"}};
    kit::Result r = kit::runProgram(gnuAs, as);
    if (d.gnuBytes == refused) {
        EXPECT_NE(r.status, 0);
        return;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    kit::Run copy;
    copy.args = {"-O", "binary", "-j", ".text", "g.o", "g.bin"};
    copy.files = {{"g.o", r.written["g.o"]}};
    EXPECT_EQ(isa::hexOf(kit::runProgram(gnuObjcopy, copy).written["g.bin"]), d.gnuBytes);
}

INSTANTIATE_TEST_SUITE_P(Quorel, GnuDifference, testing::ValuesIn(differences),
                         [](const testing::TestParamInfo<Difference>& info) { return info.param.ours.name; });

}  // namespace
