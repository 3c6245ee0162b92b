// One line of each family of forms with its bytes written out, as a
// readable reference beside the generated corpus.
#include "isa_support.h"

#include <gtest/gtest.h>

namespace {

using isa::Encoding;

// Each row gives a test name, the source, the expected bytes and the expected error letters; an
// empty last field demands empty standard error and exit status 0. Each source gets its own run of
// quorel, so a directive such as .dmg must be repeated in each row that needs it. For "ld c,set
// 2,3(iy)", FD is the iy prefix, 03 the displacement, and D1 is 1 for c plus (2 + 0x18) << 3 =
// 0xD0.
const std::vector<Encoding> cases = {
    {"LoadFromIndexWithoutDisplacement", "\tld b,(ix)\n\tld a,(iy)\n", "DD 46 00 FD 7E 00", ""},
    {"LoadIndexedImmediate", "\tld 5(iy),#0x12\n", "FD 36 05 12", ""},
    {"LoadIndexHalfImmediate", "\tld ixh,#0x34\n", "DD 26 34", ""},
    {"LoadIndexFromMemory", "\tld ix,(0x1234)\n", "DD 2A 34 12", ""},
    {"RotateIndexedIntoRegister", "\tld b,rlc 3(ix)\n", "DD CB 03 00", ""},
    {"SetIndexedIntoRegister", "\tld c,set 2,3(iy)\n", "FD CB 03 D1", ""},
    {"AddIndexToItself", "\tadd ix,ix\n", "DD 29", ""},
    {"SubtractPairWithCarry", "\tsbc hl,de\n", "ED 52", ""},
    {"TestBitIndexed", "\tbit 3,5(ix)\n", "DD CB 05 5E", ""},
    {"JumpThroughIy", "\tjp (iy)\n", "FD E9", ""},
    {"OutZeroToPortC", "\tout (c),#0\n", "ED 71", ""},
    {"IndexHalvesOfIy", "\tld iyh,iyl\n\tld ixl,ixh\n", "FD 65 DD 6C", ""},
    {"R800MultiplyBytes", "\t.r800\n\tmulub a,c\n", "ED C9", ""},
    {"R800MultiplyWords", "\t.r800\n\tmuluw hl,sp\n", "ED F3", ""},
    {"HD64180InputFromPort", "\t.hd64\n\tin0 a,(0x38)\n", "ED 38 38", ""},
    {"GameBoyHighStore", "\t.dmg\n\tldh (0x80),a\n", "E0 80", ""},
    {"GameBoyReti", "\t.dmg\n\treti\n", "D9", ""},
    {"GameBoyStepLoads", "\t.dmg\n\tldi a,(hl)\n\tldd (hl),a\n", "2A 32", ""},
    {"GameBoyStackOffsets", "\t.dmg\n\tadd sp,#-2\n\tldhl sp,#3\n\tld (0x1234),sp\n", "E8 FE F8 03 08 34 12", ""},
};

class ReferenceForm : public testing::TestWithParam<Encoding> {};

TEST_P(ReferenceForm, Bytes) { isa::checkEncoding(GetParam()); }

// gtest builds the test names from these, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Quorel, ReferenceForm, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Encoding>& info) { return info.param.name; });

}  // namespace
