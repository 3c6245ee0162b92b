// diskpull run as a real program on hand-made disk images: the selection of
// entries, the command line, every message and exit status, the chain walk on
// sound and broken images, and the replace prompt.
#include "disk_fixtures.h"

#include <gtest/gtest.h>

using disk::arrowLine;
using disk::banner;
using disk::Entry;
using disk::HandImage;
using disk::padded;
using disk::pull;
using disk::truncatedLine;
using kit::Case;

namespace {

const std::string dsk = disk::diskLine("d.dsk");
const std::string usage =
    "Extract files from a diskimage used with Kalemu.\n"
    "Usage: diskpull <diskimage> [-d <directory>] [<fspec1>] [<spec2>] ...\n"
    "Use -d <directory> to speify destintion directory.\n"
    "If <fspec>'s  are given only the files matching at least one \n"
    "  of the <fspec>'s are extracted, following MSX-DOS-rules.\n"
    "Otherwise all files are extracted\n";

// The sizes try the 1024-byte clusters: 300 stays inside one, 1024 fills one exactly and 2500
// needs three. These strings must stay above sample, whose initialiser reads them through
// sampleImage.
const std::string autoexec = disk::patternData(300, 1);
const std::string readme = disk::patternData(1024, 2);
const std::string game = disk::patternData(2500, 3);
const std::string notes = "lower case";
const std::string readMe = "hello";
const std::string dashD = "-d!";
const std::string last = "Z";

// Deleted and empty entries ahead of the live ones, names of every kind and
// the last entry in the last slot of the root directory.
std::string sampleImage() {
    HandImage image;
    // 0xE5 as the first name byte marks a deleted entry. Its data and chain are in place, so only
    // that mark keeps it from being extracted.
    image.addFile(0, {"\xE5OLD    TXT", 20}, "deleted");
    // Slot 1 stays zero, as do 10 to 110. The expected files include those behind the gaps, so an
    // empty slot must not end the scan.
    image.addFile(2, {"AUTOEXECBAS", 2}, autoexec);
    image.addFile(3, {"README     ", 3}, readme);
    image.setEntry(4, {"EMPTY   TXT", 0, 0});
    // Takes clusters 4 to 6, which is why the next file starts at 7.
    image.addFile(5, {"GAME1   COM", 4}, game);
    image.addFile(6, {"notes   txt", 7}, notes);
    image.addFile(7, {"READ ME TXT", 8}, readMe);
    image.setEntry(8, {"MSXDISK    ", 0, 0, 0, 0, 0x08});
    image.addFile(9, {"-D         ", 9}, dashD);
    image.addFile(111, {"LAST    DAT", 10}, last);
    return image.bytes();
}
const std::string sample = sampleImage();

struct Extracted {
    std::string name11, host, data;
};
// Listed in slot order, because extracted() takes the order of the expected lines from here. The
// deleted entry and the volume label are left out, as neither is to be extracted.
const Extracted sampleFiles[] = {
    {"AUTOEXECBAS", "autoexec.bas", autoexec}, {"README     ", "readme", readme}, {"EMPTY   TXT", "empty.txt", ""},
    {"GAME1   COM", "game1.com", game},       {"notes   txt", "notes.txt", notes}, {"READ ME TXT", "read.txt", readMe},
    {"-D         ", "-d", dashD},             {"LAST    DAT", "last.dat", last},
};

// The output lines and files for the sample entries with these host names,
// in directory order; `dir` is the folder they land in.
std::pair<std::string, kit::Files> extracted(const std::vector<std::string>& hosts, const std::string& dir = "") {
    std::pair<std::string, kit::Files> result;
    // Walks the table rather than `hosts`, so the order of `hosts` does not matter. A host name
    // that is not in the table adds nothing to the expectation. `dir` is put in front as it is and
    // so needs its own "/"; it appears in the file names but not in the output lines.
    for (const Extracted& e : sampleFiles) {
        if (std::find(hosts.begin(), hosts.end(), e.host) == hosts.end()) continue;
        result.first += arrowLine(e.name11, e.host);
        result.second[dir + e.host] = padded(e.data);
    }
    return result;
}

// Pulls the sample's entries with these host names, for these wildcards.
Case select(std::string name, std::vector<std::string> wildcards, const std::vector<std::string>& hosts) {
    wildcards.insert(wildcards.begin(), "d.dsk");
    auto [out, files] = extracted(hosts);
    return pull(std::move(name), std::move(wildcards), sample, dsk + out, files);
}

const std::vector<std::string> allHosts = {"autoexec.bas", "readme", "empty.txt", "game1.com", "notes.txt",
                                           "read.txt", "-d", "last.dat"};

std::vector<Case> selectionCases() {
    return {
        select("NoWildcardTakesEveryLiveEntry", {}, allHosts),
        select("StarDotStarTakesAll", {"*.*"}, allHosts),
        select("StarTakesBlankExtensionsOnly", {"*"}, {"readme", "-d"}),
        select("ByExtension", {"*.bas"}, {"autoexec.bas"}),
        select("WildcardIsCaseFolded", {"AutoExec.Bas"}, {"autoexec.bas"}),
        select("QuestionMarkTakesOneByteOrBlank", {"game?.com"}, {"game1.com"}),
        select("LowerCaseEntryNotMatchedByLetters", {"notes.txt", "NOTES.TXT"}, {}),
        select("LowerCaseEntryMatchedByWildcards", {"?????.???"},
               {"empty.txt", "game1.com", "notes.txt", "-d", "last.dat"}),
        select("EmbeddedBlankEndsTheName", {"read me.txt"}, {"read.txt"}),
        select("VolumeLabelIsSkipped", {"msxdisk"}, {}),
        select("DirectoryOrderNotCommandLineOrder", {"last.dat", "readme", "autoexec.bas"},
               {"autoexec.bas", "readme", "last.dat"}),
        select("EntryMatchingTwoWildcardsOnce", {"*.bas", "autoexec.*"}, {"autoexec.bas"}),
        select("UpperDashIsAWildcard", {"-D"}, {"-d"}),
        select("DashDLaterIsAWildcard", {"readme", "-d"}, {"readme", "-d"}),
        select("NothingMatches", {"nothere.*"}, {}),
        select("LastRootSlotIsRead", {"*.dat"}, {"last.dat"}),
    };
}

disk::Layout withSectorSize(unsigned bytes, unsigned perCluster) {
    disk::Layout l = disk::layout720;
    // Changes what the boot sector claims, while HandImage still lays the image out in 512-byte
    // sectors.
    l.bytesPerSector = bytes;
    l.sectorsPerCluster = perCluster;
    return l;
}

// The refusal is expected on standard output, the system's errors on standard error. The size
// limit follows from the boot sector: sectors per cluster is byte 13, so 13 bytes are too few,
// while 14 hold both checked fields and give a disk without files. The "Diskimage:" line comes
// before the directory is tried, so it also heads the cases where -d fails. A -d without a
// directory still ends with status 0.
std::vector<Case> commandLineCases() {
    const std::string refused = "diskpull: d.dsk does not seem to be a valid (MSX-DOS) diskimage\n";
    auto [outAll, filesAll] = extracted({"autoexec.bas"}, "out/");
    std::vector<Case> cases = {
        pull("NoArgumentsPrintsUsage", {}, sample, usage, {}, 1),
        pull("MissingImage", {"none.dsk"}, sample, "", {}, 2, "diskpull: none.dsk: No such file or directory\n"),
        pull("SectorSize1024Refused", {"d.dsk"}, HandImage(withSectorSize(1024, 2)).bytes(), refused, {}, 2),
        pull("SectorSize256Refused", {"d.dsk"}, HandImage(withSectorSize(256, 2)).bytes(), refused, {}, 2),
        pull("NoSectorsPerClusterRefused", {"d.dsk"}, HandImage(withSectorSize(512, 0)).bytes(), refused, {}, 2),
        pull("ThreeSectorsPerClusterRefused", {"d.dsk"}, HandImage(withSectorSize(512, 3)).bytes(), refused, {}, 2),
        pull("SectorsPerCluster128Refused", {"d.dsk"}, HandImage(withSectorSize(512, 128)).bytes(), refused, {}, 2),
        pull("ImageOf13BytesRefused", {"d.dsk"}, sample.substr(0, 13), refused, {}, 2),
        pull("EmptyImageRefused", {"d.dsk"}, "", refused, {}, 2),
        pull("BootSectorAloneHoldsNothing", {"d.dsk"}, sample.substr(0, 512), dsk),
        pull("ImageOf14BytesIsTried", {"d.dsk"}, sample.substr(0, 14), dsk),
        pull("DashDWithoutDirectory", {"d.dsk", "-d"}, sample, dsk + "diskpull: No directory supplied\n"),
        pull("DashDToMissingDirectory", {"d.dsk", "-d", "nosuch", "*.bas"}, sample, dsk, {}, 2,
             "diskpull: nosuch: No such file or directory\n"),
        pull("DashDToAFile", {"d.dsk", "-d", "d.dsk"}, sample, dsk, {}, 2, "diskpull: d.dsk: Not a directory\n"),
    };
    Case intoDir = pull("DashDExtractsIntoTheDirectory", {"d.dsk", "-d", "out", "*.bas"}, sample,
                        dsk + "Directory: out\n" + outAll, filesAll);
    // Is there so that the directory exists before the run. It is not among the written files
    // expected, since the run leaves it unchanged.
    intoDir.run.files["out/keep"] = "";
    cases.push_back(intoDir);
    Case otherName = pull("MessagesUseTheInvocationName", {}, sample, usage, {}, 1);
    otherName.run.argv0 = "/opt/msx/dp";
    // Searches for "diskpull <" because the banner, which keeps its wording, also starts with
    // "diskpull". Only the 8 letters are replaced.
    otherName.expect.out.replace(otherName.expect.out.find("diskpull <"), 8, "/opt/msx/dp");
    cases.push_back(otherName);
    Case refusedName = pull("RefusalUsesTheInvocationName", {"d.dsk"}, "", "dp: d.dsk does not seem to be a valid (MSX-DOS) diskimage\n", {}, 2);
    refusedName.run.argv0 = "dp";
    cases.push_back(refusedName);
    return cases;
}

// One entry FILE.BIN of `size` bytes whose chain is given cluster by cluster;
// each cluster is filled with its own data.
struct Chained {
    HandImage image;
    std::string data;  // what the chain's clusters hold, in chain order
};

// `next` goes into the FAT entry of the last cluster in `chain`: an end mark, a bad value or an
// earlier cluster that closes a cycle. With an empty chain it becomes the entry's first cluster
// instead. `size` is only what the entry claims and may differ from what the chain holds. The
// layout must have two sectors per cluster, because 1024 bytes are stored for each.
Chained chained(uint32_t size, const std::vector<uint16_t>& chain, uint16_t next,
                const disk::Layout& layout = disk::layout720) {
    Chained c{HandImage(layout), ""};
    c.image.setEntry(0, {"FILE    BIN", chain.empty() ? next : chain[0], size});
    for (size_t i = 0; i < chain.size(); ++i) {
        // The cluster number is the seed, so a cluster read out of turn shows up in the data.
        const std::string data = disk::patternData(1024, chain[i]);
        c.image.setCluster(chain[i], data);
        c.image.setFat(chain[i], i + 1 < chain.size() ? chain[i + 1] : next);
        c.data += data;
    }
    return c;
}

const std::string fileArrow = arrowLine("FILE    BIN", "file.bin");

// The chain yields `copied` bytes of a file whose entry claims `size`.
Case chainCase(std::string name, const Chained& c, uint32_t size, size_t copied) {
    // A short copy adds the "truncated" line, yet the status stays 0 and the file is kept. Its
    // zero tail follows the claimed size: 3000 claimed and 2048 copied gives 2048 bytes and 72
    // zeros.
    const bool complete = copied == size;
    return pull(std::move(name), {"d.dsk"}, c.image.bytes(),
                dsk + fileArrow + (complete ? "" : truncatedLine("file.bin")),
                {{"file.bin", padded(c.data.substr(0, copied), size)}});
}

// On layout720 the data area starts at sector 14, so (1440 - 14) / 2 = 713 clusters are numbered 2
// to 714: 714 is still read, 715 ends the chain. In a cycle each cluster is copied once, so chain
// 2, 3, 4 and back to 3 yields 3072 bytes whatever size is claimed. In the one-sector FAT entry
// 340 takes bytes 510 and 511, while 341 would need byte 512; cluster 341 is therefore copied, but
// nothing after it.
std::vector<Case> chainCases() {
    std::vector<Case> cases = {
        chainCase("ThreeClusters2500Bytes", chained(2500, {2, 3, 4}, 0xFFF), 2500, 2500),
        chainCase("ScatteredChain", chained(3000, {600, 5, 714}, 0xFF8), 3000, 3000),
        chainCase("ChainLongerThanTheFile", chained(1500, {2, 3, 4, 5}, 0xFFF), 1500, 1500),
        chainCase("ChainEndsEarly", chained(3000, {2, 3}, 0xFFF), 3000, 2048),
        chainCase("NextIsFree", chained(2000, {2}, 0), 2000, 1024),
        chainCase("NextIsReserved", chained(2000, {2}, 1), 2000, 1024),
        chainCase("NextIsBad", chained(2000, {2}, 0xFF7), 2000, 1024),
        chainCase("NextBeyondHighestCluster", chained(2000, {2}, 715), 2000, 1024),
        chainCase("FirstClusterZero", chained(10, {}, 0), 10, 0),
        chainCase("FirstClusterOne", chained(10, {}, 1), 10, 0),
        chainCase("FirstClusterBeyondHighest", chained(10, {}, 0xFFFF), 10, 0),
        chainCase("EmptyFileReadsNoCluster", chained(0, {}, 0), 0, 0),
        chainCase("Exactly1024", chained(1024, {9}, 0xFFF), 1024, 1024),
        chainCase("CycleEndsTheCopy", chained(5000, {2, 3}, 2), 5000, 2048),
        chainCase("ClusterPointingAtItself", chained(3000, {7}, 7), 3000, 1024),
        chainCase("HugeSizeOnACycle", chained(0xFFFFFFFF, {2, 3, 4}, 3), 0xFFFFFFFF, 3072),
        // Sectors per FAT 0: no FAT at all, so no chain goes past its first cluster.
        chainCase("NoFat", chained(1500, {2, 3}, 0xFFF, {512, 2, 2, 112, 1440, 0}), 1500, 1024),
        // One 512-byte FAT holds entries 0 to 340 only; entry 341 ends the chain.
        chainCase("EntryBeyondTheFat", chained(4000, {340, 341, 342}, 0xFFF, {512, 2, 1, 16, 1440, 1}), 4000, 2048),
    };
    // The image ends 500 bytes into the file's second cluster.
    Chained cut = chained(2500, {2, 3, 4}, 0xFFF);
    // Cluster 2 starts at 7168, so 1024 + 500 = 1524 bytes of the file are left.
    cut.image.resize(7168 + 1024 + 500);
    cases.push_back(chainCase("ImageEndsInsideTheFile", cut, 2500, 1524));
    // The image ends right behind the file's last byte: nothing is missing.
    Chained exact = chained(2500, {2, 3, 4}, 0xFFF);
    // The third cluster is cut after 452 bytes, but 2048 + 452 is the whole file, so no truncation
    // may be reported.
    exact.image.resize(7168 + 2048 + 452);
    cases.push_back(chainCase("ImageEndsWithTheFile", exact, 2500, 2500));
    // The image ends inside the root directory: what is missing reads as 0.
    HandImage halfRoot;
    halfRoot.setEntry(0, {"FIRST   TXT", 0, 0});
    // The root starts at 3584 and the cut leaves 16 bytes of this entry. The name survives, but
    // the cluster at byte 26 and the size at byte 28 are lost, so the large size must read as 0
    // and give an empty file without a message.
    halfRoot.setEntry(1, {"HALF    TXT", 0, 0x12345678});
    halfRoot.resize(3584 + 32 + 16);
    cases.push_back(pull("ImageEndsInsideTheRootDirectory", {"d.dsk"}, halfRoot.bytes(),
                         dsk + arrowLine("FIRST   TXT", "first.txt") + arrowLine("HALF    TXT", "half.txt"),
                         {{"first.txt", ""}, {"half.txt", ""}}));
    return cases;
}

// Two entries that both become dup.txt.
std::string twinImage() {
    HandImage image;
    image.addFile(0, {"DUP     TXT", 2}, "first");
    // Stored in lower case, so the two entries differ on the disk and meet only as host names.
    image.addFile(1, {"dup     txt", 3}, "second");
    image.addFile(2, {"AFTER   TXT", 4}, "after");
    return image.bytes();
}

Case prompted(std::string name, std::string input, kit::Files before, std::string out, kit::Files written) {
    Case c = pull(std::move(name), {"d.dsk"}, twinImage(), dsk + std::move(out), std::move(written));
    c.run.input = std::move(input);
    // Adds to the d.dsk that pull has already put there.
    for (auto& [file, data] : before) c.run.files[file] = data;
    c.run.timeoutSeconds = 20;
    return c;
}

// Y and N count in either case; other keys are skipped without asking again, and the end of the
// input counts as no. A file that is kept prints no arrow line. "Yes" shows this: "Y" replaces the
// first file, "e" and "s" are skipped at the second prompt, and the ended input then keeps that
// file and the next. Files that stay as they were are missing from the expected written files.
std::vector<Case> promptCases() {
    const std::string ask = "diskpull: replace `dup.txt'? ";
    const std::string askAfter = "diskpull: replace `after.txt'? ";
    const std::string first = arrowLine("DUP     TXT", "dup.txt"), second = arrowLine("dup     txt", "dup.txt");
    const std::string after = arrowLine("AFTER   TXT", "after.txt");
    const kit::Files old = {{"dup.txt", "old"}, {"after.txt", "old too"}};
    std::vector<Case> cases = {
        prompted("OtherKeysIgnoredThenYesReplaces", "x\nY", {}, first + ask + second + after,
                 {{"dup.txt", padded("second")}, {"after.txt", padded("after")}}),
        prompted("NoKeepsTheFirst", "n", {}, first + ask + after,
                 {{"dup.txt", padded("first")}, {"after.txt", padded("after")}}),
        prompted("ClosedInputKeeps", "", {}, first + ask + after,
                 {{"dup.txt", padded("first")}, {"after.txt", padded("after")}}),
        prompted("LineEndsAndNulsIgnored", std::string("\n\0\r ?y", 6), {}, first + ask + second + after,
                 {{"dup.txt", padded("second")}, {"after.txt", padded("after")}}),
        prompted("ExistingFilesKeptOnNo", "NN", old, ask + ask + askAfter, {}),
        prompted("OneAnswerPerPrompt", "yny", old, ask + first + ask + askAfter + after,
                 {{"dup.txt", padded("first")}, {"after.txt", padded("after")}}),
        prompted("InputEndsAtTheSecondPrompt", "Yes", old, ask + first + ask + askAfter,
                 {{"dup.txt", padded("first")}}),
    };
    // A directory of the host name can be opened for reading but not created.
    Case dir = prompted("HostNameIsADirectory", "yy", {{"dup.txt/inside", "x"}}, ask + first + ask + second + after,
                        {{"after.txt", padded("after")}});
    // Each "y" leads to one failed creation, after its arrow line has been printed. The run still
    // goes on to after.txt and ends with status 0.
    dir.expect.err = "diskpull: dup.txt: Is a directory\ndiskpull: dup.txt: Is a directory\n";
    cases.push_back(dir);
    return cases;
}

// Names that a host file system would take as paths or that are not text.
std::vector<Case> hostileNameCases() {
    struct Row { std::string name11, host; };
    // Two dots alone get the joining dot, lose it again for the blank extension and end as "_..".
    // 0xE5 marks a deleted entry only as the first byte, so as the second it just becomes "_". The
    // row with NULs needs its explicit length of 11: the arrow line stops at each NUL and shows
    // "AB.T", while the host name turns every NUL into "_".
    const Row rows[] = {
        {"../X    TXT", ".._x.txt"},  {"A/B     C/D", "a_b.c_d"},     {"..\\..\\X    ", ".._.._x"},
        {"..         ", "_.."},       {".          ", "_."},          {"           ", "_"},
        {"/ETC/PASSWD", "_etc_pas.swd"}, {"A\xE5      BIN", "a_.bin"},
        {"\x1B[31mREDD\a ", "_[31mred.d_"}, {std::string("AB\0\0\0\0\0\0T\0T", 11), "ab______.t_t"},
    };
    HandImage image;
    std::string out = dsk + "Directory: deep/er\n";
    kit::Files written;
    unsigned index = 0;
    for (const Row& row : rows) {
        // Each file's data is its expected host name, short enough for one cluster, so a mix-up
        // between files would show in the contents.
        image.addFile(index, {row.name11, static_cast<uint16_t>(2 + index)}, row.host);
        out += arrowLine(row.name11, row.host);
        written["deep/er/" + row.host] = padded(row.host);
        ++index;
    }
    Case c = pull("HostileNamesStayInTheDirectory", {"d.dsk", "-d", "deep/er"}, image.bytes(), out, written);
    c.run.files["deep/er/keep"] = "";
    return {c};
}

// The example disk shipped in examples/diskpull, extracted whole.
std::vector<Case> shippedExampleCases() {
    std::string data(2500, '\0');
    // Has to reproduce the bytes of DATA.BIN in the shipped image; changing either one alone fails
    // the case.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    const std::string hello = kit::bytes({0x11, 0x09, 0x01, 0x0E, 0x09, 0xCD, 0x05, 0x00, 0xC9}) + "Hello, MSX!\r\n$";
    Case c = pull("ExampleDisk", {"example.dsk"}, "",
                  disk::diskLine("example.dsk") + arrowLine("AUTOEXECBAS", "autoexec.bas") +
                      arrowLine("README  TXT", "readme.txt") + arrowLine("HELLO   COM", "hello.com") +
                      arrowLine("DATA    BIN", "data.bin"),
                  {{"autoexec.bas", padded("10 PRINT \"HELLO FROM THE KIT\"\r\n20 END\r\n\x1a")},
                   {"readme.txt", padded("This disk was made by make-disk.py for the diskpull example.\r\n")},
                   {"hello.com", padded(hello)},
                   {"data.bin", padded(data)}});
    // Assigns rather than adds, which removes the empty d.dsk that pull set up and leaves the
    // shipped image as the only input.
    c.run.files = {{"example.dsk", kit::readFile(kit::sourcePath("examples/diskpull/example.dsk"))}};
    return {c};
}

class DiskpullCase : public testing::TestWithParam<Case> {};

TEST_P(DiskpullCase, WholeOutcome) { kit::checkCase("diskpull", GetParam()); }

// GoogleTest calls these list functions when it registers the tests, after the globals of every
// file are initialised, so they may use pull and its banner.
INSTANTIATE_TEST_SUITE_P(Selection, DiskpullCase, testing::ValuesIn(selectionCases()), KIT_CASE_NAME);
INSTANTIATE_TEST_SUITE_P(CommandLine, DiskpullCase, testing::ValuesIn(commandLineCases()), KIT_CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Chains, DiskpullCase, testing::ValuesIn(chainCases()), KIT_CASE_NAME);
INSTANTIATE_TEST_SUITE_P(ReplacePrompt, DiskpullCase, testing::ValuesIn(promptCases()), KIT_CASE_NAME);
INSTANTIATE_TEST_SUITE_P(HostNames, DiskpullCase, testing::ValuesIn(hostileNameCases()), KIT_CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Shipped, DiskpullCase, testing::ValuesIn(shippedExampleCases()), KIT_CASE_NAME);

}  // namespace
