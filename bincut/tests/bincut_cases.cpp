// bincut run as a real program on real files.
#include "kit_harness.h"

#include <gtest/gtest.h>

using kit::Case;

namespace {

// A file of `size` bytes whose contents tell every offset apart.
std::string pattern(size_t size, int seed = 0) {
    // Multiplying by 7 alone would repeat every 256 bytes. The i / 251 term shifts each repeat, so
    // a slice from the wrong offset differs: with seed 0, offset 0 holds 0, offset 256 holds 1 and
    // offset 4096 holds 16.
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251 + seed) & 0xFF);
    return s;
}

// 16384 bytes, four times bincut's 4096-byte copy buffer, so long slices need several rounds of
// its loop. The two inputs below fit in one round, and their seeds keep their bytes apart from
// these.
const std::string in = pattern(0x4000);
const std::string x = pattern(300, 1);
const std::string y = pattern(0x180, 2);

// Builds one row: `out` is the expected standard output, `written` the expected files. Numbers in
// `args` are read as hexadecimal, so "-s 10 -l 20" pairs with substr(16, 32).
Case cut(std::string name, std::vector<std::string> args, std::string out, kit::Files written = {},
         kit::Files files = {{"in.bin", in}, {"x.bin", x}, {"y.bin", y}}) {
    Case c;
    c.name = std::move(name);
    c.run.args = std::move(args);
    c.run.files = std::move(files);
    c.expect.out = std::move(out);
    c.expect.written = std::move(written);
    return c;
}

std::vector<Case> cases() {
    // Order within `args` matters, as an option affects only the inputs named after it. Lengths
    // sit around the copy buffer: 1001 is 4097 bytes, one full block and a single byte, while 2fff
    // is 12287, two blocks and 4095 bytes. In LimitPastEndStopsAtEnd, start 0x3F00 leaves 256
    // bytes, which replace the limit of 4096.
    return {
        cut("SliceToFile", {"-s", "10", "-l", "20", "-o", "out.bin", "in.bin"}, "", {{"out.bin", in.substr(16, 32)}}),
        cut("AttachedValues", {"-s10", "-l20", "-oout.bin", "in.bin"}, "", {{"out.bin", in.substr(16, 32)}}),
        cut("StartToEndOnStdout", {"-s", "1000", "in.bin"}, in.substr(0x1000)),
        cut("WholeFileOnStdout", {"x.bin"}, x),
        cut("LimitPastEndStopsAtEnd", {"-s", "0x3F00", "-l", "1000", "in.bin"}, in.substr(0x3F00)),
        cut("StartAtEndWritesNothing", {"-s", "4000", "-o", "out.bin", "in.bin"}, ""),
        cut("StartPastEndWritesNothing", {"-s", "5000", "-o", "out.bin", "in.bin"}, ""),
        cut("EachOutputItsOwnSlice", {"-o", "a.bin", "x.bin", "-o", "b.bin", "-s", "100", "y.bin"}, "",
            {{"a.bin", x}, {"b.bin", y.substr(0x100)}}),
        cut("OneOutputKeepsTheLastSlice", {"-o", "out.bin", "x.bin", "y.bin"}, "", {{"out.bin", y}}),
        cut("SlicesOnStdoutFollowOneAnother", {"-l", "10", "x.bin", "y.bin"}, x.substr(0, 16) + y.substr(0, 16)),
        cut("SettingsCarryToLaterFiles", {"-s", "8", "x.bin", "-l", "2", "y.bin"}, x.substr(8) + y.substr(8, 2)),
        cut("Exactly4096", {"-l", "1000", "in.bin"}, in.substr(0, 4096)),
        cut("Exactly4097", {"-l", "1001", "in.bin"}, in.substr(0, 4097)),
        cut("BlocksAndRest", {"-s", "1", "-l", "2fff", "in.bin"}, in.substr(1, 0x2FFF)),
        cut("MissingInputSkipped", {"nothere.bin", "x.bin"}, x),
        cut("UncreatableOutputSkipped", {"-o", "no/such/dir/out.bin", "x.bin", "-o", "ok.bin", "y.bin"}, "",
            {{"ok.bin", y}}),
        cut("EmptyInputWritesNothing", {"-o", "out.bin", "empty.bin"}, "", {}, {{"empty.bin", ""}}),
        cut("NoArguments", {}, ""),
        cut("TrailingOptionIgnored", {"x.bin", "-o"}, x),
        cut("TrailingStartIgnored", {"-l", "4", "x.bin", "-s"}, x.substr(0, 4)),
        cut("ValueWithoutDigitsIsZero", {"-s", "zz", "-l", "qq", "x.bin"}, x),
        // Values from 80000000 up are offsets and lengths of 2 GiB and more.
        cut("HugeStartWritesNothing", {"-s", "80000000", "-o", "out.bin", "x.bin", "-s", "FFFFFFFF", "y.bin"}, ""),
        cut("HugeLengthMeansToTheEnd", {"-s", "100", "-l", "FFFFFFFF", "in.bin"}, in.substr(0x100)),
    };
}

class BincutCase : public testing::TestWithParam<Case> {};

TEST_P(BincutCase, WholeOutcome) { kit::checkCase("bincut", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Bincut, BincutCase, testing::ValuesIn(cases()), KIT_CASE_NAME);

// An output that is also the input is emptied while the input is open: only
// bytes that were really read before may reach it, never anything else.
TEST(Bincut, OutputSameAsInputKeepsOnlyBytesRead) {
    kit::Run run;
    // The input's size is taken before opening the output empties it, so bincut still expects
    // 16384 bytes and must stop at the short read.
    run.args = {"-o", "in.bin", "in.bin"};
    run.files = {{"in.bin", in}};
    kit::Result r = kit::runProgram("bincut", run);
    EXPECT_EQ(r.status, 0);
    const std::string& left = r.after["in.bin"];
    // How much survives depends on what stdio had buffered, so no exact size is demanded. An empty
    // file passes both checks.
    EXPECT_LT(left.size(), in.size());
    EXPECT_EQ(left, in.substr(0, left.size()));
}

}  // namespace
