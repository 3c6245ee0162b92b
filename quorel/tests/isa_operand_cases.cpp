// How operands are read: registers only before a delimiter, (c), (hl), (nn),
// the indexed forms, the Game Boy's (hl+) and (hl-), the names that are no
// registers there, and the immediate that needs its "#".
#include "isa_support.h"

#include <gtest/gtest.h>

namespace {

using isa::Encoding;

// Names that are no registers in their place are read as symbols. With hl = 0x100, (hl+1) is the
// address 0x101, so the bytes are 3A 01 01; with ix undefined, (ix+5) is address 5 and error "u".
// Displacements are signed bytes: with d = 3, d+2 gives 05 and -d gives FD. Where a row holds a
// good and a bad line, as in ImmediateNeedsHash, the bytes come from the good line alone and the
// single letter from the bad one. Two letters, as in "aq", mean that one statement raises both
// errors.
const std::vector<Encoding> cases = {
    {"PortC", "\tin a,(c)\n\tin b,(c)\n\tout (c),a\n", "ED 78 ED 40 ED 79", ""},
    {"GameBoyPortC", "\t.dmg\n\tldh a,(c)\n\tldh (c),a\n", "F2 E2", ""},
    {"HlIndirect", "\tld a,(hl)\n\tld (hl),b\n", "7E 70", ""},
    {"AddressIndirect", "\tld a,(0x1234)\n\tld (0x1234),a\n", "3A 34 12 32 34 12", ""},
    {"IndexedWithAndWithoutDisplacement", "\tld a,5(ix)\n\tld a,(ix)\n\tld a,0(iy)\n\tld a,-2(iy)\n",
     "DD 7E 05 DD 7E 00 FD 7E 00 FD 7E FE", ""},
    {"DisplacementAsExpression", "d = 3\n\tld a,d+2(ix)\n\tld a,-d(iy)\n", "DD 7E 05 FD 7E FD", ""},
    {"GameBoyPostIncrementAndDecrement",
     "\t.dmg\n\tld a,(hl+)\n\tld a,(hli)\n\tld a,(hl-)\n\tld a,(hld)\n"
     "\tld (hl+),a\n\tld (hli),a\n\tld (hl-),a\n\tld (hld),a\n",
     "2A 2A 3A 3A 22 22 32 32", ""},
    {"GameBoyIndexNamesAreSymbols", "\t.dmg\nix = 0x1234\niy = 0x5678\n\tld a,(ix)\n\tjp iy\n", "FA 34 12 C3 78 56",
     ""},
    {"GameBoyIAndRAreSymbols", "\t.dmg\ni = 0x10\nr = 0x20\n\tld a,(i)\n\tld (r),a\n", "FA 10 00 EA 20 00", ""},
    {"GameBoyIndexHalfIsASymbol", "\t.dmg\n\tld a,ixh\n", "", "ua"},
    {"RegisterOnlyBeforeDelimiter", "hl = 0x100\n\tld a,(hl+1)\n", "3A 01 01", ""},
    {"NameStartingWithCondition", "c_label = 0x1234\n\tjp c_label\n\tjp c,c_label\n", "C3 34 12 DA 34 12", ""},
    {"RegisterNameWithTrailingBlank", "\tld a , b \n\tld\ta,\t(hl)\t; comment\n", "78 7E", ""},
    {"CaseOfNames", "\tLD A,(HL)\n\tJP NZ,0x10\n\tLd Ix,#1\n", "7E C2 10 00 DD 21 01 00", ""},
    {"IndexPlusIsAnExpression", "ix = 0x1000\n\tld a,(ix+5)\n", "3A 05 10", ""},
    {"IndexPlusUndefined", "\tld a,(ix+5)\n", "3A 05 00", "u"},
    {"ImmediateNeedsHash", "\tld a,#5\n\tld a,5\n", "3E 05", "a"},
    {"WordImmediateNeedsHash", "\tld hl,5\n", "", "a"},
    {"DirectJumpHasNoHash", "\tjp 5\n\tjp #5\n", "C3 05 00", "a"},
    {"ConditionOrRegisterC", "\tjp c,0x10\n\tret c\n\tld a,c\n\tjr c,.\n\tcall c,0\n", "DA 10 00 D8 79 38 FE DC 00 00",
     ""},
    {"DisplacementBeforeNonIndex", "\tld a,5(bc)\n", "", "aq"},
    {"GameBoyDisplacementOnlyBeforeSp", "\t.dmg\n\tld a,5(hl)\n", "", "aq"},
    {"GameBoyDisplacedJump", "\t.dmg\n\tjp 5(hl)\n", "", "aq"},
    {"IndexHalfInParentheses", "\tld a,(ixh)\n", "7E", "a"},
    {"ByteRegisterInParenthesesOtherThanC", "\tld a,(b)\n", "", "a"},
    {"AfInParentheses", "\tpush (af)\n", "", "a"},
    {"MissingClosingParenthesis", "\tld a,(hl\n", "", "q"},
    {"MissingClosingAfterDisplacement", "\tld a,5(ix\n", "", "q"},
    {"MissingComma", "\tld a\n", "", "q"},
    {"ImmediateEndsWithExpression", "\tld a,#(1+2)*2\n", "3E 06", ""},
    {"AfPrimeIsAf", "\tex af,af'\n\tex af',af\n", "08 08", ""},
};

// Takes its rows as parameters, so each way of writing an operand passes or fails under its own
// name.
class OperandCase : public testing::TestWithParam<Encoding> {};

// Rows without error letters matter as much as the others: an operand read as the wrong kind can
// still assemble without complaint, and then only the bytes show it.
TEST_P(OperandCase, Bytes) { isa::checkEncoding(GetParam()); }

// The first field of a row becomes the test name, so a new row needs a unique one made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Quorel, OperandCase, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Encoding>& info) { return info.param.name; });

}  // namespace
