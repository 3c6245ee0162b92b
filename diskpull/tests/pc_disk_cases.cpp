// diskpull -r on disks as a PC writes them: mkfs.fat in every cluster size
// from 1 to 64 sectors, 1 to 8 reserved sectors, one or two FATs, up to the
// 4084 clusters a 12-bit FAT holds; filled by mcopy with long names, a
// volume label, a deleted file and subdirectories three levels deep. The
// whole output is checked, and every file against what mcopy extracts.
#include "disk_fixtures.h"
#include "host_dir.h"

#include <gtest/gtest.h>

namespace {

const std::string zone = "CET-1CEST,M3.5.0,M10.5.0/3";

struct PcGeometry {
    std::string name;
    unsigned kilobytes, sectorsPerCluster, reservedSectors, fatCopies, rootEntries;
    bool fill;  // a last file takes every free cluster, up to the highest
};

void PrintTo(const PcGeometry& g, std::ostream* os) { *os << g.name; }

const PcGeometry geometries[] = {
    {"Pc144MB", 1440, 1, 1, 2, 224, false},
    {"OneSectorClusters4084", 2058, 1, 1, 2, 112, true},
    {"Msx720K", 720, 2, 1, 2, 112, false},
    {"TwoSectorClusters4084OneFat", 4095, 2, 3, 1, 112, true},
    {"SevenReserved", 1440, 2, 7, 1, 112, false},
    {"FourSectorClustersFourReserved", 1440, 4, 4, 2, 112, false},
    {"EightSectorClusters", 2048, 8, 8, 1, 64, false},
    {"SixteenSectorClusters", 4096, 16, 2, 2, 112, true},
    {"ThirtyTwoSectorClusters", 8192, 32, 3, 1, 224, false},
    {"SixtyFourSectorClusters", 16384, 64, 5, 2, 512, false},
    // 80000 sectors: the count lies in the boot sector's long field.
    {"LongSectorCount", 40000, 64, 6, 1, 112, false},
};

// One step in filling the disk, in the order the entries then stand in their
// directories, which is also the order diskpull goes through them.
struct Step {
    std::string path;    // as mtools names it below the root
    std::string name11;  // the short name mtools gives it
    std::string host;    // where diskpull puts it; a folder's ends in "/"
    std::string data;    // files only
    long mtime;
};

// "Alpha Track.bin" to "Tango Track.bin": with their long names they fill
// more than one cluster of their directory, and the directory grows while
// the tracks' data is written, so its chain is split.
std::vector<Step> tracks() {
    const char* const words[] = {"Alpha", "Bravo",  "Charlie", "Delta",    "Echo",  "Foxtrot", "Golf",
                                 "Hotel", "India",  "Juliett", "Kilo",     "Lima",  "Mike",    "November",
                                 "Oscar", "Papa",   "Quebec",  "Romeo",    "Sierra", "Tango"};
    std::vector<Step> steps;
    int seed = 10;
    for (const std::string word : words) {
        std::string stem = (word + "TR").substr(0, 6);
        for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string host = stem + "~1.bin";
        for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        steps.push_back({"Games Folder/level2/" + word + " Track.bin", stem + "~1BIN", "gamesf~1/level2/" + host,
                         disk::patternData(static_cast<size_t>(97 * seed), seed), 1300000000L + seed});
        ++seed;
    }
    return steps;
}

std::vector<Step> treeSteps() {
    std::vector<Step> steps = {
    {"Read Me First.txt", "README~1TXT", "readme~1.txt", disk::patternData(3000, 1), 978351958},
    {"autoexec.bas", "AUTOEXECBAS", "autoexec.bas", disk::patternData(5, 2), 993986758},
    {"Games Folder", "GAMESF~1   ", "gamesf~1/", "", 0},
    {"Games Folder/level2", "LEVEL2     ", "gamesf~1/level2/", "", 0},
    {"Games Folder/level2/Third Level", "THIRDL~1   ", "gamesf~1/level2/thirdl~1/", "", 0},
    {"Games Folder/level2/Third Level/deep file.dat", "DEEPFI~1DAT", "gamesf~1/level2/thirdl~1/deepfi~1.dat",
     disk::patternData(70000, 3), 1234567890},
    {"Games Folder/level2/Third Level/EMPTY.TXT", "EMPTY   TXT", "gamesf~1/level2/thirdl~1/empty.txt", "",
     1262304000},
    {"Games Folder/level2/data.bin", "DATA    BIN", "gamesf~1/level2/data.bin", disk::patternData(1025, 4),
     1700000000},
    };
    for (const Step& track : tracks()) steps.push_back(track);
    steps.push_back({"Games Folder/Space Invaders.com", "SPACEI~1COM", "gamesf~1/spacei~1.com",
                     disk::patternData(33000, 5), 631152000});
    steps.push_back({"LAST.COM", "LAST    COM", "last.com", disk::patternData(512, 6), 315532800});
    return steps;
}
const std::vector<Step> tree = treeSteps();

bool isFolder(const Step& s) { return s.host.back() == '/'; }

constexpr long fillTime = 1111111110;

// mkfs.fat, the label, a file that is deleted at the end so that its long
// and short entries stay behind as deleted ones, the tree, the filler.
std::string pcImage(const PcGeometry& g) {
    std::string script = "set -e\nmkfs.fat -a -C -F 12 -S 512 -s " + std::to_string(g.sectorsPerCluster) + " -R " +
                         std::to_string(g.reservedSectors) + " -f " + std::to_string(g.fatCopies) + " -r " +
                         std::to_string(g.rootEntries) + " -i 12345678 disk.dsk " + std::to_string(g.kilobytes) +
                         " >/dev/null\n"
                         "mlabel -i disk.dsk '::PC Disk'\n"
                         "mcopy -i disk.dsk in.tmp '::Gone Away.tmp'\n";
    kit::Files inputs = {{"in.tmp", "gone"}};
    for (size_t i = 0; i < tree.size(); ++i) {
        const Step& s = tree[i];
        if (isFolder(s)) {
            script += "mmd -i disk.dsk '::" + s.path + "'\n";
            continue;
        }
        const std::string host = "in" + std::to_string(i);
        inputs[host] = s.data;
        script += "touch -d @" + std::to_string(s.mtime) + " " + host + "\nmcopy -m -i disk.dsk " + host + " '::" +
                  s.path + "'\n";
    }
    if (g.fill)
        script += "free=$(mdir -i disk.dsk :: | sed -n 's/ bytes free//p' | tr -dc 0-9)\n"
                  "head -c \"$free\" /dev/urandom > fill\ntouch -d @" +
                  std::to_string(fillTime) + " fill\nmcopy -m -i disk.dsk fill ::FILL.BIN\n";
    script += "mdel -i disk.dsk '::Gone Away.tmp'\n";
    return disk::scriptImage(script, inputs, {"TZ=" + zone});
}

class DiskpullPcDisk : public testing::TestWithParam<PcGeometry> {};

TEST_P(DiskpullPcDisk, TreeAsMcopyExtractsIt) {
    const PcGeometry& g = GetParam();
    const std::string image = pcImage(g);
    ASSERT_GT(image.size(), 0x18u);
    EXPECT_EQ(static_cast<unsigned char>(image[0x0D]), g.sectorsPerCluster);
    EXPECT_EQ(static_cast<unsigned char>(image[0x0E]), g.reservedSectors);
    EXPECT_EQ(static_cast<unsigned char>(image[0x10]), g.fatCopies);

    kit::Run reference;
    reference.args = {"-c", "mkdir ref && mcopy -s -n -m -i d.dsk '::*' ref/"};
    reference.files = {{"d.dsk", image}};
    reference.env = {"MTOOLS_SKIP_CHECK=1", "TZ=" + zone};
    const kit::Result ref = kit::runProgram("/bin/sh", reference);
    ASSERT_EQ(ref.status, 0) << ref.err;

    kit::TempDir outDir;
    kit::Run run;
    run.args = {"d.dsk", "-r", "-d", outDir.path()};
    run.files = {{"d.dsk", image}};
    run.env = {"TZ=" + zone};
    const kit::Result r = kit::runProgram("diskpull", run);

    kit::Expected expect;
    expect.out = disk::banner + disk::diskLine("d.dsk") + "Directory: " + outDir.path() + "\n";
    std::map<std::string, disk::HostFileState> files;
    for (const Step& s : tree) {
        expect.out += disk::arrowLine(s.name11, s.host);
        if (isFolder(s)) continue;
        EXPECT_EQ(ref.written.at("ref/" + s.path), s.data) << s.path;
        files[s.host] = {disk::padded(s.data), s.mtime / 2 * 2};
    }
    if (g.fill) {
        expect.out += disk::arrowLine("FILL    BIN", "fill.bin");
        const std::string& fill = ref.written.at("ref/FILL.BIN");
        EXPECT_GT(fill.size(), g.kilobytes * 1024 / 2);
        files["fill.bin"] = {disk::padded(fill), fillTime};
    }
    kit::expectResult(r, expect);
    disk::expectFilesIn(outDir.path(), files);
}

INSTANTIATE_TEST_SUITE_P(Geometries, DiskpullPcDisk, testing::ValuesIn(geometries),
                         [](const testing::TestParamInfo<PcGeometry>& info) { return info.param.name; });

// A disk with a 16-bit FAT is refused as no image this program reads.
TEST(DiskpullPcDisk, SixteenBitFatRefused) {
    kit::Case c;
    c.run.args = {"d.dsk", "-r"};
    c.run.files = {{"d.dsk", disk::scriptImage("mkfs.fat -C -F 16 -S 512 -s 4 -i 12345678 disk.dsk 16384 >/dev/null\n"
                                               "echo data > in && mcopy -i disk.dsk in ::IN.TXT\n",
                                               {}, {})}};
    c.expect.out = disk::banner + "diskpull: d.dsk does not seem to be a valid (MSX-DOS) diskimage\n";
    c.expect.status = 2;
    kit::checkCase("diskpull", c);
}

// Without "-r" only the root's files come out: no label, no long-name piece,
// no deleted entry and no subdirectory becomes a file.
TEST(DiskpullPcDisk, RootFilesOnlyWithoutR) {
    kit::Case c;
    c.run.args = {"d.dsk"};
    c.run.files = {{"d.dsk", pcImage(geometries[0])}};
    c.expect.out = disk::banner + disk::diskLine("d.dsk");
    for (const Step& s : tree) {
        if (isFolder(s) || s.host.find('/') != std::string::npos) continue;
        c.expect.out += disk::arrowLine(s.name11, s.host);
        c.expect.written[s.host] = disk::padded(s.data);
    }
    kit::checkCase("diskpull", c);
}

}  // namespace
