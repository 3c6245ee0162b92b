// Host file times and a host file that cannot be written to the end.
#include "disk_fixtures.h"
#include "host_dir.h"

#include <gtest/gtest.h>

using disk::dateWord;
using disk::Entry;
using disk::timeWord;

namespace {

const std::string zone = "CET-1CEST,M3.5.0,M10.5.0/3";

// The entry's words are local time in the zone the program runs with.
TEST(DiskpullHostFileTime, FromTheEntryAsLocalTime) {
    struct Row { std::string name11, host; uint16_t time, date; std::time_t mtime; };
    const Row rows[] = {
        {"WINTER  TXT", "winter.txt", timeWord(13, 25, 58), dateWord(2001, 1, 1), 978351958},
        {"SUMMER  TXT", "summer.txt", timeWord(13, 25, 58), dateWord(2001, 7, 1), 993986758},
        {"EPOCH   TXT", "epoch.txt", 0, dateWord(1980, 1, 1), 315529200},
        // Bits out of range carry over: 24:60:60 on 31 Feb 1999 is 4 Mar 1999 01:01:00.
        {"CARRY   TXT", "carry.txt", static_cast<uint16_t>(24 << 11 | 60 << 5 | 30), dateWord(1999, 2, 31), 920505660},
        // Truncated files get their time as well.
        {"SHORT   TXT", "short.txt", timeWord(8, 0, 2), dateWord(2020, 2, 29), 1582959602},
    };
    disk::HandImage image;
    unsigned index = 0;
    for (const Row& row : rows) {
        Entry e{row.name11, static_cast<uint16_t>(2 + index)};
        e.time = row.time;
        e.date = row.date;
        image.addFile(index++, e, row.host);
    }
    image.setEntry(index - 1, {"SHORT   TXT", 0, 100, timeWord(8, 0, 2), dateWord(2020, 2, 29)});

    kit::TempDir imageDir, outDir;
    kit::writeFile(imageDir.file("d.dsk"), image.bytes());
    kit::Run run;
    run.args = {imageDir.file("d.dsk"), "-d", outDir.path()};
    run.env = {"TZ=" + zone};
    const kit::Result r = kit::runProgram("diskpull", run);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(disk::truncatedLine("short.txt")), std::string::npos) << r.out;
    const auto files = disk::filesIn(outDir.path());
    for (const Row& row : rows) {
        const auto it = files.find(row.host);
        ASSERT_NE(it, files.end()) << row.host;
        EXPECT_EQ(it->second.mtime, row.mtime) << row.host;
    }
}

// A host file that the system stops at 1024 bytes: the failure is reported
// when the file is closed, the bytes written stay, the time is still set and
// the run goes on.
TEST(DiskpullHostFileWrite, FailedWriteReportedAtClose) {
    disk::HandImage image;
    const std::string big = disk::patternData(5000, 9);
    image.addFile(0, {"BIG     BIN", 2, 0, timeWord(10, 0, 0), dateWord(2001, 1, 1)}, big);
    image.addFile(1, {"SMALL   BIN", 10}, "small");
    kit::TempDir imageDir, outDir;
    kit::writeFile(imageDir.file("d.dsk"), image.bytes());

    kit::Run run;
    run.args = {"-c", "ulimit -f 1 && trap '' XFSZ && exec -a diskpull \"$0\" \"$@\"", kit::programPath("diskpull"),
                imageDir.file("d.dsk"), "-d", outDir.path()};
    run.env = {"TZ=" + zone};
    const kit::Result r = kit::runProgram("/bin/bash", run);
    kit::Expected expect;
    expect.out = disk::banner + disk::diskLine(imageDir.file("d.dsk")) + "Directory: " + outDir.path() + "\n" +
                 disk::arrowLine("BIG     BIN", "big.bin") + disk::arrowLine("SMALL   BIN", "small.bin");
    expect.err = "diskpull: big.bin: File too large\n";
    kit::expectResult(r, expect);
    const auto files = disk::filesIn(outDir.path());
    ASSERT_EQ(files.count("big.bin"), 1u);
    EXPECT_EQ(files.at("big.bin").data, big.substr(0, 1024));
    EXPECT_EQ(files.at("big.bin").mtime, 978339600);
    ASSERT_EQ(files.count("small.bin"), 1u);
    EXPECT_EQ(files.at("small.bin").data, disk::padded("small"));
}

}  // namespace
