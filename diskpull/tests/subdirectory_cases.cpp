// diskpull on hand-made images with subdirectories, volume labels and
// long-name pieces: what is skipped, what "-r" extracts into host folders,
// and hostile trees (loops, a ".." that points elsewhere, chains through a
// file's clusters, names with path characters, endless nesting) that end
// with a message while the other entries still come out.
#include "disk_fixtures.h"
#include "host_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using disk::arrowLine;
using disk::Entry;
using disk::HandImage;
using disk::padded;
using disk::pull;
using kit::Case;

namespace {

// Builds disk images in memory, runs diskpull on them and compares what it prints and writes with
// an expected outcome. treeImage() gives a healthy tree; the tree and hostile cases start from it,
// and the hostile ones overwrite directory entries or FAT values first. The expectation is a list
// of Line values in extraction order, which outcome() turns into both the printed text and the
// files on the host. The two tests at the end run the program themselves, because they need a
// symbolic link or look at a folder's time.
constexpr unsigned char directory = 0x10;
const std::string dsk = disk::diskLine("d.dsk");

// Each file has its own pattern number, so that one file's contents are not taken for another's.
// These strings must stay above the Line constants that copy them: globals of one source file are
// initialized from top to bottom.
const std::string rootTxt = disk::patternData(300, 1);
const std::string after = disk::patternData(2000, 2);
const std::string pacman = disk::patternData(1500, 3);
const std::string zaxxon = disk::patternData(1024, 4);
const std::string ancient = disk::patternData(10, 5);
const std::string newer = disk::patternData(700, 6);

// The zeros are size, time and date. A name fills 11 characters, 8 for the name and 3 for the
// extension, padded with blanks and without a dot.
Entry dir(const std::string& name11, uint16_t cluster) { return {name11, cluster, 0, 0, 0, directory}; }

// root: a volume label, a long-name piece, ROOT.TXT, GAMES\, AFTER.TXT
// GAMES (cluster 10): ".", "..", PACMAN.COM, OLD\, ZAXXON.BAS
// OLD (cluster 11): ".", "..", ANCIENT.BAS, a deleted entry, NEWER.BAS
HandImage treeImage() {
    HandImage image;
    // Attribute 0x08 marks a volume label, and 0x0F in the next entry a long-name piece; neither
    // may come out as a file.
    image.setEntry(0, {"MSXDISK    ", 0, 0, 0, 0, 0x08});
    // The length 11 has to be given: without it the string would end at its first NUL.
    image.setEntry(1, {std::string("\x41r\0e\0a\0d\0m\0", 11), 0, 0x650000, 0, 0, 0x0F});
    image.addFile(2, {"ROOT    TXT", 2}, rootTxt);
    image.setEntry(3, dir("GAMES      ", 10));
    // A start cluster must leave room for the file before it: these 2000 bytes begin at 3, the
    // next file at 5.
    image.addFile(4, {"AFTER   TXT", 3}, after);
    // 0xFFF ends a chain in a 12-bit FAT, so GAMES is one cluster long. Two hostile cases change
    // just this value.
    image.setFat(10, 0xFFF);
    image.setEntry(10, 0, dir(".          ", 10));
    image.setEntry(10, 1, dir("..         ", 0));
    image.addFile(10, 2, {"PACMAN  COM", 5}, pacman);
    image.setEntry(10, 3, dir("OLD        ", 11));
    image.addFile(10, 4, {"ZAXXON  BAS", 7}, zaxxon);
    image.setFat(11, 0xFFF);
    image.setEntry(11, 0, dir(".          ", 11));
    image.setEntry(11, 1, dir("..         ", 10));
    image.addFile(11, 2, {"ANCIENT BAS", 8}, ancient);
    // 0xE5 as the first byte marks a deleted entry. NEWER.BAS stands behind it, so reading has to
    // go on after it.
    image.setEntry(11, 3, {"\xE5GONE   BAS", 30, 100});
    image.addFile(11, 4, {"NEWER   BAS", 9}, newer);
    return image;
}

// Stands for a file, a folder or, with an empty host, a text printed as it is. Host paths are
// relative to the destination.
struct Line {
    std::string name11, host, data;  // a folder's host name ends in "/"
};
const Line rootLine{"ROOT    TXT", "root.txt", rootTxt};
const Line gamesLine{"GAMES      ", "games/", ""};
const Line pacmanLine{"PACMAN  COM", "games/pacman.com", pacman};
const Line oldLine{"OLD        ", "games/old/", ""};
const Line ancientLine{"ANCIENT BAS", "games/old/ancient.bas", ancient};
const Line newerLine{"NEWER   BAS", "games/old/newer.bas", newer};
const Line zaxxonLine{"ZAXXON  BAS", "games/zaxxon.bas", zaxxon};
const Line afterLine{"AFTER   TXT", "after.txt", after};
// Depth first, in slot order: all of GAMES comes before AFTER.TXT, and all of OLD between
// PACMAN.COM and ZAXXON.BAS.
const std::vector<Line> wholeTree = {rootLine,    gamesLine, pacmanLine, oldLine,
                                     ancientLine, newerLine, zaxxonLine, afterLine};

// The "==>" lines, and the files under `dir`, of these entries in this order;
// a text line stands for a message between them.
std::pair<std::string, kit::Files> outcome(const std::vector<Line>& lines, const std::string& dir = "") {
    std::pair<std::string, kit::Files> result;
    for (const Line& l : lines) {
        if (l.host.empty()) {
            result.first += l.name11;
            continue;
        }
        // A folder prints a line but adds no file. The prefix goes into the file's path only: with
        // "out/" the line names games/pacman.com and the file is out/games/pacman.com.
        result.first += arrowLine(l.name11, l.host);
        if (l.host.back() != '/') result.second[dir + l.host] = padded(l.data);
    }
    return result;
}

Line text(const std::string& text) { return {text, "", ""}; }
Line message(const std::string& line) { return text("diskpull: " + line + "\n"); }
// For example, "games/old" and "loops" give "diskpull: diskimage corrupt, directory games/old
// loops." and a newline, expected in the normal output, not in the error output.
Line corrupt(const std::string& path, const std::string& what) {
    return message("diskimage corrupt, directory " + path + " " + what + ".");
}

// Puts the image's name before the arguments, so callers give only what follows it.
Case treeCase(std::string name, const HandImage& image, std::vector<std::string> args, const std::vector<Line>& lines) {
    args.insert(args.begin(), "d.dsk");
    auto [out, files] = outcome(lines);
    return pull(std::move(name), std::move(args), image.bytes(), dsk + out, files);
}

std::vector<Case> treeCases() {
    const HandImage tree = treeImage();
    // With "-r", patterns choose files, not folders: GAMES and OLD are entered although neither
    // matches "*.bas" or "root.*". After "-d" and its folder, "-r" is one more pattern; it matches
    // nothing, so no entry comes out.
    std::vector<Case> cases = {
        treeCase("WithoutRSubdirectoriesLabelsAndLongNamesAreSkipped", tree, {}, {rootLine, afterLine}),
        treeCase("WildcardsDoNotTakeSubdirectories", tree, {"*.*", "games"}, {rootLine, afterLine}),
        treeCase("RExtractsTheWholeTree", tree, {"-r"}, wholeTree),
        treeCase("RWildcardsAtEveryLevel", tree, {"-r", "*.bas", "root.*"},
                 {rootLine, gamesLine, oldLine, ancientLine, newerLine, zaxxonLine}),
        pull("RAfterDashDIsAWildcard", {"d.dsk", "-d", ".", "-r"}, tree.bytes(), dsk + "Directory: .\n"),
    };
    // OLD is printed although nothing in it matches pacman.com.
    auto [out, files] = outcome({gamesLine, pacmanLine, oldLine}, "out/");
    Case intoDir = pull("RThenDashD", {"d.dsk", "-r", "-d", "out", "pacman.com"}, tree.bytes(),
                        dsk + "Directory: out\n" + out, files);
    // This empty file makes the folder "out" exist before the run.
    intoDir.run.files["out/keep"] = "";
    cases.push_back(intoDir);
    cases.push_back(pull("RThenDashDWithoutDirectory", {"d.dsk", "-r", "-d"}, tree.bytes(),
                         dsk + "diskpull: No directory supplied\n"));

    // The question ends without a newline, so the line for OLD follows it directly. A refused file
    // gets no "==>" line, and the walk goes on to ANCIENT.BAS.
    Case prompt = treeCase("ReplacePromptInAFolder", tree, {"-r", "*.com", "ancient.bas"},
                           {gamesLine, text("diskpull: replace `games/pacman.com'? "), oldLine, ancientLine});
    prompt.run.files["games/pacman.com"] = "old";
    prompt.run.input = "n";
    cases.push_back(prompt);

    // The folder's line is printed before creating it fails. Its contents are then left out, but
    // AFTER.TXT still comes.
    Case taken = treeCase("FolderNameTakenByAFile", tree, {"-r"}, {rootLine, gamesLine, afterLine});
    taken.run.files["games"] = "a file";
    taken.expect.err = "diskpull: games: File exists\n";
    cases.push_back(taken);
    return cases;
}

std::vector<Case> hostileCases() {
    std::vector<Case> cases;
    const auto add = [&](std::string name, const HandImage& image, const std::vector<Line>& lines) {
        cases.push_back(treeCase(std::move(name), image, {"-r"}, lines));
    };
    // OLD names cluster 10, which is being read at that moment. Its own files become unreachable;
    // ZAXXON.BAS, behind it in GAMES, must still come.
    HandImage parent = treeImage();
    parent.setEntry(10, 3, dir("OLD        ", 10));
    add("SubdirectoryPointsAtItsParent", parent,
        {rootLine, gamesLine, pacmanLine, oldLine, corrupt("games/old", "loops"), zaxxonLine, afterLine});

    HandImage self = treeImage();
    // The entries of cluster 10 come out once; the message follows when the chain leads back to
    // it.
    self.setFat(10, 10);
    add("ChainLoopsOnItself", self,
        {rootLine, gamesLine, pacmanLine, oldLine, ancientLine, newerLine, zaxxonLine, corrupt("games", "loops"),
         afterLine});

    HandImage root = treeImage();
    // Cluster 0 stands for the root, as in the ".." entry of GAMES.
    root.setEntry(3, dir("GAMES      ", 0));
    add("ClusterZeroIsTheRoot", root, {rootLine, gamesLine, corrupt("games", "loops"), afterLine});

    HandImage twice = treeImage();
    // No cycle here: GAMES is finished when AGAIN names it, so directories already read must be
    // remembered, not just the open ones. Slots 5 and 6 are never set, so reading must also pass
    // over them.
    twice.setEntry(7, dir("AGAIN      ", 10));
    add("SameDirectoryTwice", twice, {rootLine, gamesLine, pacmanLine, oldLine, ancientLine, newerLine, zaxxonLine,
                                      afterLine, {"AGAIN      ", "again/", ""}, corrupt("again", "loops")});

    // The dot entries now name clusters of AFTER.TXT, OLD and ROOT.TXT. Following one would bring
    // a message or extra lines, so the unchanged tree is the proof.
    HandImage dots = treeImage();
    dots.setEntry(10, 0, dir(".          ", 3));
    dots.setEntry(10, 1, dir("..         ", 11));
    dots.setEntry(11, 1, dir("..         ", 2));
    add("DotEntriesPointingElsewhereAreNotFollowed", dots, wholeTree);

    // GAMES goes on into AFTER.TXT's clusters; OLD starts in PACMAN.COM's.
    HandImage intoFile = treeImage();
    // The message is due before AFTER.TXT's turn, so its clusters must be known as a file's before
    // it is extracted. The file itself still comes out whole.
    intoFile.setFat(10, 3);
    add("ChainRunsIntoAFile", intoFile,
        {rootLine, gamesLine, pacmanLine, oldLine, ancientLine, newerLine, zaxxonLine,
         corrupt("games", "runs into a file"), afterLine});
    HandImage startsInFile = treeImage();
    startsInFile.setEntry(10, 3, dir("OLD        ", 5));
    add("SubdirectoryStartsInAFile", startsInFile,
        {rootLine, gamesLine, pacmanLine, oldLine, corrupt("games/old", "runs into a file"), zaxxonLine, afterLine});
    // A chain beyond the end of the image holds no entries.
    HandImage beyond = treeImage();
    // The folder's line is expected, but no message.
    beyond.setEntry(3, dir("GAMES      ", 714));
    beyond.resize(720 * 1024 - 512);
    add("ChainBeyondTheImage", beyond, {rootLine, gamesLine, afterLine});
    return cases;
}

// Subdirectories whose names a host would take as paths: each gets a folder
// of its safe name inside the destination; a ".." that is a directory is
// never followed.
Case pathNameCase() {
    struct Row { std::string name11, host; };
    const Row rows[] = {{"../EVIL    ", ".._evil"}, {"A/B     C\\D", "a_b.c_d"}, {"/ETC       ", "_etc"},
                        {"..         ", ""},        {".          ", ""},        {"\x1B[2J       ", "_[2j"}};
    HandImage image;
    std::string out = dsk + "Directory: deep/er\n";
    kit::Files written;
    uint16_t cluster = 20;
    unsigned index = 0;
    // Each row takes two clusters, the folder and its file: 20 and 21 for the first, 26 and 27 for
    // "..".
    for (const Row& row : rows) {
        image.setEntry(index++, dir(row.name11, cluster));
        image.setFat(cluster, 0xFFF);
        image.setEntry(cluster, 0, {"PASSWD     ", static_cast<uint16_t>(cluster + 1), 5});
        image.setCluster(static_cast<uint16_t>(cluster + 1), "inner");
        image.setFat(static_cast<uint16_t>(cluster + 1), 0xFFF);
        cluster = static_cast<uint16_t>(cluster + 2);
        // The dot rows have a real PASSWD on the image too, so following them would show as an
        // unexpected line and file.
        if (row.host.empty()) continue;
        out += arrowLine(row.name11, row.host + "/") + arrowLine("PASSWD     ", row.host + "/passwd");
        written["deep/er/" + row.host + "/passwd"] = padded("inner");
    }
    Case c = pull("NamesWithPathCharacters", {"d.dsk", "-r", "-d", "deep/er"}, image.bytes(), out, written);
    c.run.files["deep/er/keep"] = "";
    return c;
}

// 40 directories D, one inside the other, each holding a file F: 32 levels
// come out, the 33rd is reported and not entered.
Case depthCase() {
    HandImage image;
    image.setEntry(0, dir("D          ", 100));
    // Directories lie in even clusters, 100 to 178, each with its F in the next one. The last D
    // names cluster 180, which is never filled; the limit ends the walk at level 32, cluster 162.
    for (uint16_t cluster = 100; cluster < 180; cluster = static_cast<uint16_t>(cluster + 2)) {
        image.setFat(cluster, 0xFFF);
        image.addFile(cluster, 0, {"F          ", static_cast<uint16_t>(cluster + 1)}, "f");
        image.setEntry(cluster, 1, dir("D          ", static_cast<uint16_t>(cluster + 2)));
    }
    std::string out = dsk, path;
    kit::Files written;
    for (int level = 1; level <= 32; ++level) {
        path += "d/";
        out += arrowLine("D          ", path) + arrowLine("F          ", path + "f");
        written[path + "f"] = padded("f");
    }
    // The path now holds 32 folders, so this names the 33rd. Unlike a looping folder, it gets no
    // "==>" line before the message.
    out += corrupt(path + "d", "nested too deep").name11;
    return pull("NestingIsBounded", {"d.dsk", "-r"}, image.bytes(), out, written);
}

class DiskpullSubdirectoryCase : public testing::TestWithParam<Case> {};

TEST_P(DiskpullSubdirectoryCase, WholeOutcome) { kit::checkCase("diskpull", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Tree, DiskpullSubdirectoryCase, testing::ValuesIn(treeCases()), KIT_CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Hostile, DiskpullSubdirectoryCase, testing::ValuesIn(hostileCases()), KIT_CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Names, DiskpullSubdirectoryCase, testing::Values(pathNameCase(), depthCase()),
                         KIT_CASE_NAME);

// A link of the folder's name, even one to a folder, is not followed: the
// files would land outside the destination.
TEST(DiskpullSubdirectoryLink, NotFollowed) {
    // The image has a folder of its own, so that it does not count among the files in outDir.
    kit::TempDir imageDir, outDir, elsewhere;
    kit::writeFile(imageDir.file("d.dsk"), treeImage().bytes());
    ASSERT_EQ(symlink(elsewhere.path().c_str(), outDir.file("games").c_str()), 0);
    kit::Run run;
    run.args = {imageDir.file("d.dsk"), "-r", "-d", outDir.path()};
    const kit::Result r = kit::runProgram("diskpull", run);
    kit::Expected expect;
    expect.out = disk::banner + disk::diskLine(imageDir.file("d.dsk")) + "Directory: " + outDir.path() + "\n" +
                 outcome({rootLine, gamesLine, afterLine}).first;
    expect.err = "diskpull: games: File exists\n";
    kit::expectResult(r, expect);
    EXPECT_TRUE(disk::filesIn(elsewhere.path()).empty());
    // These are root.txt and after.txt.
    EXPECT_EQ(disk::filesIn(outDir.path()).size(), 2u);
}

// Folders get the time of their directory entry, once their files are in.
TEST(DiskpullSubdirectoryTime, FolderTimeFromItsEntry) {
    HandImage image = treeImage();
    image.setEntry(3, {"GAMES      ", 10, 0, disk::timeWord(13, 25, 58), disk::dateWord(2001, 1, 1), directory});
    kit::TempDir imageDir, outDir;
    kit::writeFile(imageDir.file("d.dsk"), image.bytes());
    kit::Run run;
    run.args = {imageDir.file("d.dsk"), "-r", "-d", outDir.path()};
    // Entry times carry no zone and are read as local time, so the zone is fixed here.
    run.env = {"TZ=CET-1CEST,M3.5.0,M10.5.0/3"};
    const kit::Result r = kit::runProgram("diskpull", run);
    EXPECT_EQ(r.status, 0);
    struct stat st {};
    ASSERT_EQ(stat(outDir.file("games").c_str(), &st), 0);
    // 13:25:58 on 1 January 2001 is winter time, one hour ahead of UTC: 978307200 for midnight UTC
    // plus 44758 for 12:25:58.
    EXPECT_EQ(st.st_mtime, 978351958);
    // Shows that the folder was really filled, since adding a file would have changed its time.
    EXPECT_EQ(disk::filesIn(outDir.file("games")).at("pacman.com").data, padded(pacman));
}

}  // namespace
