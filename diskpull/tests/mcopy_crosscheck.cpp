// Cross-check against mtools: for every file on a well-used image (files
// deleted and their clusters taken again, so that chains are split), the
// data diskpull writes ahead of its zero tail is what mcopy extracts.
#include "disk_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>

using disk::ToolStep;

namespace {

// Three passes in an order that matters: 40 files of 0 to 8999 bytes, then gaps between them, then
// larger files to go into the gaps. File 3, for example, gets 3 * 3571 % 9000 = 1713 bytes.
std::vector<ToolStep> wellUsedDisk() {
    std::vector<ToolStep> steps;
    char name[16];
    for (int i = 0; i < 40; ++i) {
        std::snprintf(name, sizeof name, "F%02d.BIN", i);
        steps.push_back({name, disk::patternData(static_cast<size_t>(i * 3571 % 9000), i), 1000000000L + i * 4001});
    }
    // Deletes F01, F04 and so on to F37, 13 files whose neighbours stay, so the gaps don't join
    // up.
    for (int i = 1; i < 40; i += 3) {
        std::snprintf(name, sizeof name, "F%02d.BIN", i);
        steps.push_back({name, "", 0, true});
    }
    // At 12000 bytes or more each needs 12 clusters of 1024 bytes, while a deleted file left 9 at
    // most, so none fits into a single gap.
    for (int i = 0; i < 8; ++i) {
        std::snprintf(name, sizeof name, "G%d.DAT", i);
        steps.push_back({name, disk::patternData(12000 + static_cast<size_t>(i) * 7, 100 + i), 1200000000L + i});
    }
    return steps;
}

class DiskpullMcopyCrossCheck : public testing::TestWithParam<disk::Layout> {};

TEST_P(DiskpullMcopyCrossCheck, SameDataAsMcopy) {
    const std::string image = disk::fatToolImage(GetParam(), wellUsedDisk(), "UTC0");

    kit::Run reference;
    reference.args = {"-c", "mkdir ref && for f in $(mdir -b -i d.dsk ::); do mcopy -n -i d.dsk \"$f\" ref/; done"};
    reference.files = {{"d.dsk", image}};
    reference.env = {"MTOOLS_SKIP_CHECK=1"};
    const kit::Result ref = kit::runProgram("/bin/sh", reference);
    ASSERT_EQ(ref.status, 0) << ref.err;

    kit::Run run;
    run.args = {"d.dsk", "-d", "out"};
    // The empty file makes the directory "out" exist before the run.
    run.files = {{"d.dsk", image}, {"out/keep", ""}};
    const kit::Result r = kit::runProgram("diskpull", run);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");

    size_t compared = 0;
    for (const auto& [path, data] : ref.written) {
        // Drops the leading "ref/"; the name is then lowered because diskpull writes lower-case
        // host names.
        const std::string host = path.substr(path.find('/') + 1);
        std::string lower = host;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto it = r.written.find("out/" + lower);
        ASSERT_NE(it, r.written.end()) << host;
        EXPECT_EQ(it->second, disk::padded(data)) << host;
        ++compared;
    }
    // 40 files less 13 deleted, plus the 8 later ones. Without this count, an empty reference
    // would pass the loop unnoticed.
    EXPECT_EQ(compared, 27u + 8u);
    // Nothing beyond the files mcopy found, so no deleted entry came back.
    EXPECT_EQ(r.written.size(), compared);
}

INSTANTIATE_TEST_SUITE_P(MsxGeometries, DiskpullMcopyCrossCheck, testing::Values(disk::layout720, disk::layout360),
                         [](const testing::TestParamInfo<disk::Layout>& info) {
                             return info.param.totalSectors == 1440 ? "Disk720K" : "Disk360K";
                         });

}  // namespace
