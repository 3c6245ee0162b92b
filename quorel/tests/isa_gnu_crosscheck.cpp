// Differential test: every form of the corpus, assembled by quorel and by the
// independent GNU assembler of binutils-z80, gives the same bytes.
#include "isa_corpus.h"
#include "isa_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

namespace {

const std::string gnuAs = "/usr/bin/z80-unknown-coff-as";
const std::string gnuObjcopy = "/usr/bin/z80-unknown-coff-objcopy";
const std::string gnuNm = "/usr/bin/z80-unknown-coff-nm";

bool haveGnu() {
    for (const std::string& p : {gnuAs, gnuObjcopy, gnuNm})
        if (access(p.c_str(), X_OK) != 0) return false;
    return true;
}

struct GnuOutput {
    int status = -1;
    std::string errors;
    std::string bytes;                  // the text section
    std::map<std::string, int> labels;  // label -> offset in the text section
};

GnuOutput gnuAssemble(const std::string& march, const std::string& source) {
    GnuOutput out;
    kit::Run as;
    as.args = {"-march=" + march, "-o", "g.o", "g.s"};
    as.files = {{"g.s", source}};
    kit::Result r = kit::runProgram(gnuAs, as);
    out.status = r.status;
    out.errors = r.err;
    if (r.status != 0) return out;
    const std::string object = r.written["g.o"];
    kit::Run copy;
    copy.args = {"-O", "binary", "-j", ".text", "g.o", "g.bin"};
    copy.files = {{"g.o", object}};
    out.bytes = kit::runProgram(gnuObjcopy, copy).written["g.bin"];
    kit::Run nm;
    nm.args = {"g.o"};
    nm.files = {{"g.o", object}};
    std::istringstream lines(kit::runProgram(gnuNm, nm).out);
    std::string value, kind, name;
    while (lines >> value >> kind >> name) out.labels[name] = std::stoi(value, nullptr, 16);
    return out;
}

// The label of form n, the same in both sources.
std::string label(int n) { return "q" + std::to_string(n); }

class GnuCrossCheck : public testing::TestWithParam<isa::SetCorpus> {};

TEST_P(GnuCrossCheck, SameBytesAsGnu) {
    if (!haveGnu()) GTEST_SKIP() << "binutils-z80 is not installed";
    const isa::SetCorpus& set = GetParam();

    std::string ours = "\t" + set.directive + "\n";
    int count = 0;
    for (const isa::Group& g : set.groups)
        for (const isa::Form& f : g.forms) ours += label(count++) + "::\t" + f.ours + "\n";
    isa::Assembled a = isa::assemble(ours);
    ASSERT_EQ(a.result.err, "");
    ASSERT_EQ(a.result.status, 0);
    ASSERT_FALSE(a.relocated);
    ASSERT_FALSE(a.image.empty());
    const int ourEnd = a.image.rbegin()->first + 1;

    std::vector<std::string> mismatches;
    int n = 0;
    for (const isa::Group& g : set.groups) {
        std::string source;
        for (size_t i = 0; i < g.forms.size(); ++i) source += label(n + static_cast<int>(i)) + ":\t" + g.forms[i].gnu + "\n";
        GnuOutput gnu = gnuAssemble(g.march, source);
        ASSERT_EQ(gnu.status, 0) << gnu.errors;
        for (size_t i = 0; i < g.forms.size(); ++i, ++n) {
            const isa::Form& f = g.forms[i];
            const int from = a.symbols.at(label(n));
            const int to = n + 1 < count ? a.symbols.at(label(n + 1)) : ourEnd;
            const int gFrom = gnu.labels.at(label(n));
            const int gTo = i + 1 < g.forms.size() ? gnu.labels.at(label(n + 1)) : static_cast<int>(gnu.bytes.size());
            std::string mine = isa::bytesOf(a.image, from, to);
            std::string theirs = isa::hexOf(gnu.bytes.substr(gFrom, gTo - gFrom));
            if (mine != theirs)
                mismatches.push_back(f.ours + "  [" + g.march + ": " + f.gnu + "]  ours: " + mine + "  GNU: " + theirs);
        }
    }
    std::string report;
    for (size_t i = 0; i < mismatches.size() && i < 60; ++i) report += mismatches[i] + "\n";
    EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " of " << count << " forms differ:\n" << report;
}

INSTANTIATE_TEST_SUITE_P(Quorel, GnuCrossCheck, testing::ValuesIn(isa::corpus()),
                         [](const testing::TestParamInfo<isa::SetCorpus>& info) { return info.param.name; });

}  // namespace
