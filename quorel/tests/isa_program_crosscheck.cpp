// Whole programs in the style of MSX and Game Boy projects (start-up code,
// a macro library of BIOS calls and hardware registers in an include file,
// table-driven data, character constants with closing quotes, lines longer
// than 127 characters), assembled from a build directory's long paths:
// quorel and the GNU assembler, each on the program in its own syntax, give
// the same bytes.
#include "isa_support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Program {
    std::string name;  // a test-name word
    std::string march;
    std::string main;  // the source file without its extension
    std::vector<std::string> ours;  // files of quorel's program
    std::vector<std::string> gnu;   // and of the GNU assembler's
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

const std::string dir = "build/release-with-debug-info/cross-check/cartridges/sources/and/their/include/files/";

std::string data(const std::string& file) { return kit::readFile(kit::sourcePath("quorel/tests/data/programs/" + file)); }

// The bytes from `from` up to `to`, a gap holding zeros.
std::string span(const std::map<int, int>& image, int from, int to) {
    std::string out;
    for (int a = from; a < to; ++a) {
        auto it = image.find(a);
        out += static_cast<char>(it == image.end() ? 0 : it->second);
    }
    return out;
}

class ProgramCrossCheck : public testing::TestWithParam<Program> {};

TEST_P(ProgramCrossCheck, SameBytesAsGnu) {
    const Program& p = GetParam();
    kit::Run run;
    run.args = {"-los", "-x", dir + p.main};
    for (const std::string& f : p.ours) run.files[dir + f] = data(f);
    kit::Result r = kit::runProgram("quorel", run);
    ASSERT_EQ(r.err, "");
    ASSERT_EQ(r.status, 0);
    isa::Assembled a;
    readObject(r.written[dir + p.main + ".o"], a);
    // The programs lie in absolute areas: their words relocated against the
    // area hold the addresses already.
    ASSERT_FALSE(a.image.empty());

    // Every source line is listed whole, the long ones included.
    const std::string listing = r.written[dir + p.main + ".lst"];
    size_t longLines = 0;
    for (const std::string& f : p.ours) {
        std::istringstream lines(data(f));
        for (std::string line; std::getline(lines, line);) {
            EXPECT_NE(listing.find(" " + line + "\n"), std::string::npos) << line;
            longLines += line.size() > 127;
        }
    }
    EXPECT_GE(longLines, 1u);

    if (!isa::haveGnu()) GTEST_SKIP() << "binutils-z80 is not installed";
    kit::Files gnuFiles;
    for (const std::string& f : p.gnu) gnuFiles[f] = data(f);
    isa::GnuOutput g = isa::gnuAssemble(p.march, gnuFiles, p.main + ".s");
    ASSERT_EQ(g.status, 0) << g.errors;
    const int from = a.image.begin()->first;
    const int to = a.image.rbegin()->first + 1;
    ASSERT_EQ(static_cast<int>(g.bytes.size()), to);
    EXPECT_EQ(isa::hexOf(span(a.image, from, to)), isa::hexOf(g.bytes.substr(static_cast<size_t>(from))));
}

INSTANTIATE_TEST_SUITE_P(Quorel, ProgramCrossCheck,
                         testing::Values(Program{"MsxCartridge", "z80", "msxrom", {"msxrom.asm", "msxbios.asm"},
                                                 {"msxrom.s", "msxbios.s"}},
                                         Program{"GameBoyCartridge", "gbz80", "gbrom", {"gbrom.asm", "gbhw.asm"},
                                                 {"gbrom.s", "gbhw.s"}}),
                         [](const testing::TestParamInfo<Program>& info) { return info.param.name; });

}  // namespace
