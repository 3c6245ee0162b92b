// statekss run as a real program on real state files.
#include "kit_harness.h"

#include <gtest/gtest.h>

using kit::Case;

namespace {

// Spelled out again instead of shared with the program, so a changed header byte there fails the
// cases.
const std::string header = kit::bytes({0x4B, 0x53, 0x43, 0x43, 0x00, 0x00, 0xFF, 0xFF,
                                       0x38, 0x00, 0x38, 0x00, 0x00, 0x00, 0x00, 0x05});
constexpr size_t page = 16384;

// A state file whose four pages are filled with 0x10, 0x20, 0x30, 0x40 and
// marked at their first bytes, followed by `tail` extra bytes.
std::string stateFile(const std::string& tag = "MSXSTATE", size_t tail = 100) {
    // Pads to offset 75, where the pages begin. The tag may not be longer than that, or the
    // subtraction wraps around.
    std::string s = tag + std::string(75 - tag.size(), '\x99');
    for (int p = 0; p < 4; ++p) s += std::string(page, static_cast<char>(0x10 * (p + 1)));
    s[75] = '\xAA';
    s[75 + 3 * page] = '\x55';
    return s + std::string(tail, '\x77');
}

// Builds the expected output: header, then pages 3 to 0, with the bytes before offset 75 and after
// the last page left out.
std::string kssOf(const std::string& state) {
    std::string out = header;
    for (int p = 3; p >= 0; --p) out += state.substr(75 + p * page, page);
    return out;
}

// The arguments exclude the program name. The expected error text is empty by default because
// statekss prints only its usage line; failed reads and writes are silent.
Case convert(std::string name, std::vector<std::string> args, kit::Files files, int status, kit::Files written,
             std::string err = "") {
    Case c;
    c.name = std::move(name);
    c.run.args = std::move(args);
    c.run.files = std::move(files);
    c.expect.status = status;
    c.expect.written = std::move(written);
    c.expect.err = std::move(err);
    return c;
}

const std::string usage = "Usage: statekss [INPUT] [OUTPUT]\n";
const std::string state = stateFile();

std::vector<Case> cases() {
    // The old output of 70000 bytes is longer than the 65552 written, so leftovers would show. The
    // too short state lacks one byte of the required 75 + 65536 = 65611. Failed conversions expect
    // no written file, as the input is read in full before the output is opened.
    return {
        convert("Converts", {"s.sta", "m.kss"}, {{"s.sta", state}}, 0, {{"m.kss", kssOf(state)}}),
        convert("ReplacesExistingOutput", {"s.sta", "m.kss"}, {{"s.sta", state}, {"m.kss", std::string(70000, 'z')}}, 0,
                {{"m.kss", kssOf(state)}}),
        convert("ExactLengthState", {"s.sta", "m.kss"}, {{"s.sta", stateFile("MSXSTATE", 0)}}, 0,
                {{"m.kss", kssOf(stateFile("MSXSTATE", 0))}}),
        convert("LastTagByteDiffers", {"s.sta", "m.kss"}, {{"s.sta", stateFile("MSXSTATF")}}, 1, {}),
        convert("ShortTag", {"s.sta", "m.kss"}, {{"s.sta", "MSXS"}}, 1, {}),
        convert("TooShortForTheMemory", {"s.sta", "m.kss"}, {{"s.sta", state.substr(0, 75 + 4 * page - 1)}}, 1, {}),
        convert("MissingInput", {"none.sta", "m.kss"}, {}, 1, {}),
        convert("OutputNotCreatable", {"s.sta", "no/dir/m.kss"}, {{"s.sta", state}}, 1, {}),
        convert("NoArguments", {}, {}, 1, {}, usage),
        convert("OneArgument", {"s.sta"}, {{"s.sta", state}}, 1, {}, usage),
        convert("ThreeArguments", {"s.sta", "m.kss", "x"}, {{"s.sta", state}}, 1, {}, usage),
    };
}

class StatekssCase : public testing::TestWithParam<Case> {};

TEST_P(StatekssCase, WholeOutcome) { kit::checkCase("statekss", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Statekss, StatekssCase, testing::ValuesIn(cases()), KIT_CASE_NAME);

TEST(Statekss, PagesSwapEnds) {
    // Only the run part of the case is used; the output is examined by hand below.
    kit::Case c = convert("Marks", {"s.sta", "m.kss"}, {{"s.sta", state}}, 0, {});
    kit::Result r = kit::runProgram("statekss", c.run);
    const std::string& kss = r.written["m.kss"];
    // 16 header bytes and four pages of 16384. The first page of the state lands at 16 + 3 * 16384
    // = 49168.
    ASSERT_EQ(kss.size(), 65552u);
    EXPECT_EQ(kss.substr(0, 16), header);
    EXPECT_EQ(kss[16], '\x55');     // first byte of the state's last page
    EXPECT_EQ(kss[49168], '\xAA');  // first byte of the state's first page
}

TEST(Statekss, UsageNamesTheProgramAsCalled) {
    kit::Run run;
    // Without arguments the usage line appears, and it repeats argv[0] unchanged, path included.
    run.argv0 = "./tools/statekss";
    EXPECT_EQ(kit::runProgram("statekss", run).err, "Usage: ./tools/statekss [INPUT] [OUTPUT]\n");
}

}  // namespace
