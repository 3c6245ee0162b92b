// Differential test: every form of the corpus, assembled by quorel and by the
// independent GNU assembler of binutils-z80, gives the same bytes.
#include "isa_corpus.h"
#include "isa_support.h"

#include <gtest/gtest.h>

namespace {

// The label of form n, the same in both sources.
std::string label(int n) { return "q" + std::to_string(n); }

class GnuCrossCheck : public testing::TestWithParam<isa::SetCorpus> {};

// Assembles all forms of a set in one quorel program but each group in a GNU run of its own, as
// -march holds for a whole run. The shared labels then cut both outputs back into single forms.
TEST_P(GnuCrossCheck, SameBytesAsGnu) {
    if (!isa::haveGnu()) GTEST_SKIP() << "binutils-z80 is not installed";
    const isa::SetCorpus& set = GetParam();

    std::string ours = "\t" + set.directive + "\n";
    int count = 0;
    for (const isa::Group& g : set.groups)
        for (const isa::Form& f : g.forms) ours += label(count++) + "::\t" + f.ours + "\n";
    isa::Assembled a = isa::assemble(ours);
    ASSERT_EQ(a.result.err, "");
    ASSERT_EQ(a.result.status, 0);
    // A word still to be relocated would not hold its final value, so comparing it would mean
    // nothing.
    ASSERT_FALSE(a.relocated);
    // Must come before the next line, which reads the last element of the map.
    ASSERT_FALSE(a.image.empty());
    const int ourEnd = a.image.rbegin()->first + 1;

    std::vector<std::string> mismatches;
    // Runs on across the groups, in the order in which count numbered the labels above; restarting
    // it per group would pair the wrong forms.
    int n = 0;
    for (const isa::Group& g : set.groups) {
        std::string source;
        for (size_t i = 0; i < g.forms.size(); ++i) source += label(n + static_cast<int>(i)) + ":\t" + g.forms[i].gnu + "\n";
        isa::GnuOutput gnu = isa::gnuAssemble(g.march, {{"g.s", source}}, "g.s");
        ASSERT_EQ(gnu.status, 0) << gnu.errors;
        for (size_t i = 0; i < g.forms.size(); ++i, ++n) {
            const isa::Form& f = g.forms[i];
            const int from = a.symbols.at(label(n));
            // Our end may be the first label of the next group, as the program is continuous. The
            // GNU offsets start again at 0 with each group, so there the last form ends with the
            // output.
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
    // Only the listing stops at 60 lines; the message still gives the full number of mismatches.
    for (size_t i = 0; i < mismatches.size() && i < 60; ++i) report += mismatches[i] + "\n";
    EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " of " << count << " forms differ:\n" << report;
}

INSTANTIATE_TEST_SUITE_P(Quorel, GnuCrossCheck, testing::ValuesIn(isa::corpus()),
                         [](const testing::TestParamInfo<isa::SetCorpus>& info) { return info.param.name; });

}  // namespace
