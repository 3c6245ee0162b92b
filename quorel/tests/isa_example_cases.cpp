// The shipped sample programs, one per instruction set, assemble with the
// main-job command without an error into a listing, an object file and a
// symbol table.
#include "isa_support.h"

#include <gtest/gtest.h>

namespace {

class SampleProgram : public testing::TestWithParam<std::string> {};

TEST_P(SampleProgram, AssemblesCleanly) {
    const std::string name = GetParam();
    kit::Run run;
    run.args = {"-los", "-x", name};
    run.files = {{name + ".asm", kit::readFile(kit::sourcePath("examples/quorel/" + name + ".asm"))}};
    kit::Result r = kit::runProgram("quorel", run);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.written.count(name + ".lst"), 1u);
    EXPECT_EQ(r.written.count(name + ".sym"), 1u);
    ASSERT_EQ(r.written.count(name + ".o"), 1u);
    isa::Assembled a;
    isa::readObject(r.written[name + ".o"], a);
    EXPECT_FALSE(a.image.empty());
}

INSTANTIATE_TEST_SUITE_P(Quorel, SampleProgram, testing::Values("z80", "hd64180", "r800", "gameboy"));

}  // namespace
