// zlister run as a real program on real files, its whole output compared.
#include "kit_harness.h"

#include <gtest/gtest.h>

#include <cstdio>

using kit::bytes;
using kit::Case;

namespace {

// One listed line: the label, the text in a field of 32, the address again and
// the instruction's bytes.
std::string row(const std::string& address, std::string text, const std::string& code) {
    if (text.size() < 32) text.resize(32, ' ');
    return "L" + address + ":\t\t" + text + "; " + address + ": " + code + "\n";
}

// One instruction from every page, with displacements of both signs.
const std::string pages = bytes({0x3E, 0x12, 0xCB, 0x46, 0xCB, 0x11, 0xED, 0xB0, 0xED, 0x53, 0x00, 0xC0,
                                 0xED, 0x4C, 0xDD, 0x21, 0x34, 0x12, 0xFD, 0x77, 0xFB, 0xDD, 0x7E, 0x05,
                                 0xFD, 0x6C, 0xDD, 0xCB, 0x05, 0x06, 0xFD, 0xCB, 0xFB, 0x7E, 0xD3, 0x98,
                                 0xDB, 0xA8, 0xCD, 0xA2, 0x00, 0xC9});
const std::string pagesListing =
    row("8000", "LD A,#0x12", "3E 12") + row("8002", "BIT 0,(HL)", "CB 46") + row("8004", "RL C", "CB 11") +
    row("8006", "LDIR", "ED B0") + row("8008", "LD (0xC000),DE", "ED 53 00 C0") +
    row("800C", ".DB 0xED,0x4C", "ED 4C") + row("800E", "LD IX,#0x1234", "DD 21 34 12") +
    row("8012", "LD -0x05(IY),A", "FD 77 FB") + row("8015", "LD A,+0x05(IX)", "DD 7E 05") +
    row("8018", "LD IYL,IYH", "FD 6C") + row("801A", "RLC +0x05(IX)", "DD CB 05 06") +
    row("801E", "BIT 7,-0x05(IY)", "FD CB FB 7E") + row("8022", "OUT (0x98),A", "D3 98") +
    row("8024", "IN A,(0xA8)", "DB A8") + row("8026", "CALL 0x00A2", "CD A2 00") + row("8029", "RET", "C9");

// The prefixes that list as data, or as an instruction without the index.
const std::string prefixes = bytes({0xDD, 0x00, 0xFD, 0xFD, 0x21, 0x00, 0x40, 0xDD, 0xED, 0xB0, 0xFD, 0x76,
                                    0xDD, 0xCB, 0x05, 0x11, 0xDD, 0xDD, 0xE9});
const std::string prefixesListing =
    row("0000", ".DB 0xDD", "DD") + row("0001", "NOP", "00") + row("0002", ".DB 0xFD", "FD") +
    row("0003", "LD IY,#0x4000", "FD 21 00 40") + row("0007", "PFX-ED", "DD ED") + row("0009", "OR B", "B0") +
    row("000A", "HALT", "FD 76") + row("000C", "RL C", "DD CB 05 11") + row("0010", ".DB 0xDD", "DD") +
    row("0011", "JP (IX)", "DD E9");

// A loop whose branches land on listed lines, forwards and backwards.
const std::string branches = bytes({0x06, 0x03, 0x20, 0x02, 0x18, 0xFE, 0x10, 0xFA, 0x38, 0x7F});
const std::string branchesListing =
    row("0100", "LD B,#0x03", "06 03") + row("0102", "JR NZ,.+0x04 ; L0106", "20 02") +
    row("0104", "JR .+0x00 ; L0104", "18 FE") + row("0106", "DJNZ .-0x04 ; L0102", "10 FA") +
    row("0108", "JR C,.+0x81 ; L0189", "38 7F");

const std::string opts = bytes({0xFF, 0xFF, 0x3E, 0x12, 0x06, 0x34, 0xC9});
const std::string optsSlice = row("8000", "LD A,#0x12", "3E 12") + row("8002", "LD B,#0x34", "06 34");
const std::string optsAt1 = row("0001", "RST 0x38", "FF") + row("0002", "RST 0x38", "FF") +
                            row("0003", "LD A,#0x12", "3E 12") + row("0005", "LD B,#0x34", "06 34") +
                            row("0007", "RET", "C9");
const std::string ret = row("0000", "RET", "C9");

const kit::Files files = {
    {"pages.bin", pages},
    {"prefixes.bin", prefixes},
    {"branches.bin", branches},
    {"opts.bin", opts},
    {"ld.bin", bytes({0x01, 0x34, 0x12})},
    {"low.bin", bytes({0x01, 0x34, 0x12, 0x56, 0x78})},
    {"jp.bin", bytes({0xC3})},
    {"djnz.bin", bytes({0x10, 0x80})},
    {"jr.bin", bytes({0x18, 0x7F})},
    {"top.bin", bytes({0x00, 0x01, 0x34, 0x12, 0x56})},
    {"empty.bin", ""},
    {"sub/inside.bin", bytes({0xC9})},
    {"-sound.bin", bytes({0xC9})},
};

Case listing(std::string name, std::vector<std::string> args, std::string out) {
    Case c;
    c.name = std::move(name);
    c.run.args = std::move(args);
    c.run.files = files;
    c.expect.out = std::move(out);
    return c;
}

std::vector<Case> cases() {
    return {
        listing("LineFormat", {"-s", "100", "ld.bin"},
                "L0100:\t\tLD BC,#0x1234                   ; 0100: 01 34 12\n"),
        listing("EveryPage", {"-s", "8000", "pages.bin"}, pagesListing),
        listing("PrefixesAloneOrIgnored", {"prefixes.bin"}, prefixesListing),
        listing("BranchesNameListedLines", {"-s", "100", "branches.bin"}, branchesListing),
        listing("BackwardBranchWrapsBelowZero", {"djnz.bin"}, row("0000", "DJNZ .-0x7E ; LFF82", "10 80")),
        listing("ForwardBranchWrapsPastTop", {"-s", "FFFE", "jr.bin"}, row("FFFE", "JR .+0x81 ; L007F", "18 7F")),
        // The data stops at 0xFFFF; the last instruction takes zeros from 0x0000 on.
        listing("DataCutAtTopOfMemory", {"-s", "FFFD", "top.bin"},
                row("FFFD", "NOP", "00") + row("FFFE", "LD BC,#0x0034", "01 34 00")),
        listing("CutOffInstructionShowsZeros", {"-l", "2", "ld.bin"}, row("0000", "LD BC,#0x0034", "01 34 00")),
        // Options in any order, values attached or separate, in any hex spelling.
        listing("OptionsSeparate", {"-s", "8000", "-o", "2", "-l", "4", "opts.bin"}, optsSlice),
        listing("OptionsAttached", {"-s8000", "-o2", "-l4", "opts.bin"}, optsSlice),
        listing("OptionsReordered", {"-l", "4", "-o2", "-s", "0x8000", "opts.bin"}, optsSlice),
        listing("OptionsOtherSpellings", {"-o", "2h", "-s$8000", "-l", " 04", "opts.bin"}, optsSlice),
        listing("SeparateValueIsUsedUp", {"-s", "-l1", "opts.bin"}, optsAt1),
        listing("LengthPastTheData", {"-l", "100", "-o", "6", "opts.bin"}, ret),
        listing("SettingsCarryToLaterFiles", {"-s", "8000", "-o", "2", "-l", "4", "opts.bin", "opts.bin"},
                optsSlice + optsSlice),
        listing("LaterOptionsChangeLaterFiles", {"-o", "6", "opts.bin", "-o", "0", "-s", "1", "opts.bin"},
                ret + optsAt1),
        // The second file jumps through zeros at 0x0000, not the first file's bytes.
        listing("ImageClearedBetweenFiles", {"low.bin", "-s", "FFFF", "jp.bin"},
                row("0000", "LD BC,#0x1234", "01 34 12") + row("0003", "LD D,(HL)", "56") +
                    row("0004", "LD A,B", "78") + row("FFFF", "JP 0x0000", "C3 00 00")),
        listing("UnreadableFilesPassedOver", {"missing.bin", "sub", "-o", "6", "opts.bin"}, ret),
        listing("OtherDashWordsAreFileNames", {"-x", "-S100", "--", "-", "", "sub/inside.bin"}, ret),
        // "-sound.bin" is -s with the value "ound.bin", 0xDB; its path names the file.
        listing("FileLookingLikeAnOption", {"-sound.bin", "./-sound.bin"}, row("00DB", "RET", "C9")),
        listing("OffsetAtEndListsNothing", {"-o", "7", "opts.bin", "-o", "6", "opts.bin"}, ret),
        listing("OffsetPastEndListsNothing", {"-o", "8", "opts.bin", "-o", "FFFFFFFF", "opts.bin"}, ""),
        listing("EmptyFileListsNothing", {"empty.bin"}, ""),
        listing("StartPastMemoryListsNothing", {"-s", "10000", "opts.bin", "-s", "FFFFFFFF", "opts.bin"}, ""),
        listing("NoArguments", {}, ""),
        listing("LastOptionWithoutValueIgnored", {"-o", "6", "opts.bin", "-s"}, ret),
        listing("LastOptionLeavesSettings", {"-o6", "-l"}, ""),
    };
}

class ZlisterCase : public testing::TestWithParam<Case> {};

TEST_P(ZlisterCase, WholeOutput) { kit::checkCase("zlister", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Zlister, ZlisterCase, testing::ValuesIn(cases()), KIT_CASE_NAME);

// A file larger than memory fills all 64 KB; the instruction at 0xFFFF takes
// its operand bytes from the start of the image, which holds the file's first
// bytes.
TEST(ZlisterWholeImage, FillsMemoryAndWrapsTheLastInstruction) {
    std::string image(0x10000 + 16, '\0');
    image[0] = '\x34';
    image[1] = '\x12';
    image[0xFFFF] = '\x01';
    kit::Run run;
    run.args = {"big.bin"};
    run.files = {{"big.bin", image}};
    std::string expected = row("0000", "INC (HL)", "34") + row("0001", "LD (DE),A", "12");
    char address[5];
    for (unsigned a = 2; a < 0xFFFF; ++a) {
        std::snprintf(address, sizeof address, "%04X", a);
        expected += row(address, "NOP", "00");
    }
    expected += row("FFFF", "LD BC,#0x1234", "01 34 12");
    kit::expectResult(kit::runProgram("zlister", run), {expected, "", 0, {}});
}

// The shipped example, assembled by an independent assembler, listed as
// checked by hand against its source.
TEST(ZlisterExample, ListsTheShippedRoutine) {
    kit::Run run;
    run.args = {"-s", "8000", kit::sourcePath("examples/zlister/example.bin")};
    kit::expectResult(kit::runProgram("zlister", run),
                      {kit::readFile(kit::sourcePath("zlister/tests/example.lst")), "", 0, {}});
}

}  // namespace
