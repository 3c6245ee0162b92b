// diskpull on real FAT12 images in the two MSX geometries, made by mkfs.fat
// and filled by mcopy and mdel: a deleted entry between live ones, a chain
// split around another file, files of every size class, and the times that
// mcopy stored coming back as the host files' modification times.
#include "disk_fixtures.h"
#include "host_dir.h"

#include <gtest/gtest.h>

using disk::ToolStep;

namespace {

const std::string zone = "CET-1CEST,M3.5.0,M10.5.0/3";  // local time with summer time

const std::vector<ToolStep> steps = {
    {"AUTOEXEC.BAS", disk::patternData(300, 1), 978351958},  // 1 Jan 2001 13:25:58 local
    {"HOLE.TMP", disk::patternData(5000, 2), 993986758},     // 1 Jul 2001, summer time
    {"EMPTY.TXT", "", 993986759},                            // odd second: stored as the one before
    {"README", disk::patternData(1024, 3), 631152000},
    {"GONE.TXT", "bye", 700000000},
    {"SECTOR.DAT", disk::patternData(256, 4), 1262304000},
    {"ODD.BIN", disk::patternData(1025, 5), 1700000000},
    {"HOLE.TMP", "", 0, true},
    // Takes the slot and the clusters that HOLE.TMP left, then continues
    // behind ODD.BIN.
    {"BIG.DAT", disk::patternData(40000, 6), 1234567890},
    {"LAST.COM", disk::patternData(2500, 7), 315532800},
    {"GONE.TXT", "", 0, true},
};

struct Expected {
    std::string name11, host;
    size_t step;
};
// Directory order: BIG.DAT in the slot of HOLE.TMP, GONE.TXT deleted in place.
const Expected inDirectory[] = {
    {"AUTOEXECBAS", "autoexec.bas", 0}, {"BIG     DAT", "big.dat", 8},   {"EMPTY   TXT", "empty.txt", 2},
    {"README     ", "readme", 3},       {"SECTOR  DAT", "sector.dat", 5}, {"ODD     BIN", "odd.bin", 6},
    {"LAST    COM", "last.com", 9},
};

class DiskpullFatToolImage : public testing::TestWithParam<disk::Layout> {};

TEST_P(DiskpullFatToolImage, EveryFileWithItsTailAndTime) {
    kit::TempDir imageDir, outDir;
    const std::string image = imageDir.file("disk.dsk");
    kit::writeFile(image, disk::fatToolImage(GetParam(), steps, zone));

    kit::Run run;
    run.args = {image, "-d", outDir.path()};
    run.env = {"TZ=" + zone};
    const kit::Result r = kit::runProgram("diskpull", run);

    kit::Expected expect;
    expect.out = disk::banner + disk::diskLine(image) + "Directory: " + outDir.path() + "\n";
    std::map<std::string, disk::HostFileState> files;
    for (const Expected& e : inDirectory) {
        expect.out += disk::arrowLine(e.name11, e.host);
        files[e.host] = {disk::padded(steps[e.step].data), steps[e.step].mtime / 2 * 2};
    }
    kit::expectResult(r, expect);
    disk::expectFilesIn(outDir.path(), files);
}

INSTANTIATE_TEST_SUITE_P(MsxGeometries, DiskpullFatToolImage, testing::Values(disk::layout720, disk::layout360),
                         [](const testing::TestParamInfo<disk::Layout>& info) {
                             return info.param.totalSectors == 1440 ? "Disk720K" : "Disk360K";
                         });

// Selection on a real image, run in the program's own directory.
TEST(DiskpullFatToolImage, SelectedFilesOnly) {
    kit::Case c;
    c.run.args = {"d.dsk", "*.dat", "readme", "*.c?m"};
    c.run.files = {{"d.dsk", disk::fatToolImage(disk::layout360, steps, zone)}};
    c.expect.out = disk::banner + disk::diskLine("d.dsk");
    for (size_t i : {1, 3, 4, 6}) {
        const Expected& e = inDirectory[i];
        c.expect.out += disk::arrowLine(e.name11, e.host);
        c.expect.written[e.host] = disk::padded(steps[e.step].data);
    }
    kit::checkCase("diskpull", c);
}

}  // namespace
