// romdis run as a real program on real bytes: whole standard output,
// standard error, exit status and files written. Expected texts are written
// in UTF-8 and turned into code page 932 by iconv.
#include "cp932.h"
#include "kit_harness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

using kit::Case;

namespace {

// Pads to four digits, so address 0 becomes 0000 in a listing of the whole address space. A larger
// value keeps all its digits instead of being cut.
std::string hex4(unsigned v) {
    char b[16];
    std::snprintf(b, sizeof b, "%04X", v);
    return b;
}

// Takes the two ends as text, since the program also prints values that are no listed address. The
// end is the start plus the bytes read minus one, so an empty file gives 10000 - FFFF.
std::string range(const std::string& from, const std::string& to) { return "逆アセンブル範囲:" + from + " - " + to + "\n"; }

// A case whose input is rom.bin. Expected texts stay UTF-8 in the table and
// are converted when the case runs (see RomdisCase).
Case listing(std::string name, std::string rom, std::vector<std::string> options, std::string out,
             std::string err = "", kit::Files written = {}) {
    Case c;
    c.name = std::move(name);
    // rom.bin must come first, as romdis takes its first argument as the input. The options follow
    // unchanged, so an output file is given by making it the first of them, as in {"out.txt",
    // "-sC000"}.
    c.run.args = {"rom.bin"};
    c.run.args.insert(c.run.args.end(), options.begin(), options.end());
    c.run.files = {{"rom.bin", std::move(rom)}};
    // The exit status is not set here, so these cases keep the default of Case; the usage case,
    // which expects another status, is built by hand.
    c.expect.out = std::move(out);
    c.expect.err = std::move(err);
    c.expect.written = std::move(written);
    return c;
}

// `size` bytes of `fill` whose last bytes are `tail`.
std::string image(size_t size, const std::string& tail = "", char fill = '\0') {
    std::string s(size, fill);
    // Overwrites the end instead of appending, so the size stays exact: image(0x8000, resetAtE000)
    // is 32768 bytes ending in 00 E0. The tail must not be longer than the image, or the
    // subtraction wraps and replace throws std::out_of_range.
    s.replace(size - tail.size(), tail.size(), tail);
    return s;
}

// One "brk" line per address, as a zero-filled image lists.
std::string brkLines(unsigned from, unsigned to) {
    // Both ends are included. One line per address is right because romdis lists 00 as a one-byte
    // instruction. Callers stop before the vector area: at FFF5 for the PC-Engine and at FFF9 for
    // the Famicom.
    std::string s;
    for (unsigned a = from; a <= to; ++a) s += hex4(a) + " : 00\t\tbrk\t\t\t;\n";
    return s;
}

// "nop" lines from `from` up to $FFF5, then the PC-Engine vector words,
// all EAEA but the last.
std::string nopsToTop(unsigned from, const std::string& resetWord) {
    // Builds the end of a listing for an image filled with EA. The caller passes the bytes and
    // text of the last word, because some images end in EA EA and others in 00 E0.
    std::string s;
    for (unsigned a = from; a <= 0xFFF5; ++a) s += hex4(a) + " : EA\t\tnop\t\t\t;\n";
    constexpr std::array names{"IRQ2(BRK)", "IRQ1", "TIMER", "NMI"};
    // The vector words are two bytes apart, so half the distance from FFF6 picks the name: FFFA
    // gives index 2, TIMER. The loop stops at FFFC because the word at FFFE is added below.
    for (unsigned a = 0xFFF6; a <= 0xFFFC; a += 2) s += hex4(a) + " : EA EA\t\tdw\t$EAEA\t\t;" + names[(a - 0xFFF6) / 2] + "\n";
    return s + "FFFE : " + resetWord + "\t\t;RESET\n";
}

// The five words from FFF6 up, as a zero-filled image ending in resetAtE000 lists them in
// PC-Engine mode. They directly follow brkLines(..., 0xFFF5).
const std::string pcEngineVectorLines =
    "FFF6 : 00 00\t\tdw\t$0000\t\t;IRQ2(BRK)\n"
    "FFF8 : 00 00\t\tdw\t$0000\t\t;IRQ1\n"
    "FFFA : 00 00\t\tdw\t$0000\t\t;TIMER\n"
    "FFFC : 00 00\t\tdw\t$0000\t\t;NMI\n"
    "FFFE : 00 E0\t\tdw\t$E000\t\t;RESET\n";

// In Famicom mode only three words, from FFFA up, are vectors. The bytes from FFF6 to FFF9 are
// still code there, so the brk lines before this text run to FFF9.
const std::string famicomVectorLines =
    "FFFA : 00 00\t\tdw\t$0000\t\t;NMI(VBlank)\n"
    "FFFC : 00 00\t\tdw\t$0000\t\t;Reset\n"
    "FFFE : 00 E0\t\tdw\t$E000\t\t;IRQ/BRK\n";

// Words are stored low byte first, so 00 E0 reads as $E000. Outside the vector area the same bytes
// are code: at BFFE they list as brk and then cpx #$FF, whose operand is a guard byte behind the
// data.
const std::string resetAtE000 = kit::bytes({0x00, 0xE0});

// The bytes of the 6502 line shapes, listed from C000.
const std::string shapes = kit::bytes({0xA9, 0x10, 0x8D, 0x00, 0x20, 0xEA, 0xEA, 0xEA, 0x10, 0xFB, 0x60, 0x0A,
                                       0x02, 0xB1, 0x44, 0x6C, 0x34, 0x12, 0x41, 0x80, 0xB6, 0x12, 0xBE, 0xCD, 0xAB});

// Covers the arguments, the files and the range line. The first two cases are built by hand
// because they run without rom.bin, which listing always supplies.
std::vector<Case> commandLineCases() {
    Case usage;
    usage.name = "NoArgumentsPrintsUsage";
    usage.expect.out = (
        "Sorabe Disassembler for PC-Engine(TG16) and Famicom(NES).  Version 0.05\n"
        "Usage:romdis.exe [input file] [output file] [options]\n"
        "入力バイナリを 6280 バイナリと見なして逆アセンブルします。\n"
        "[input file] : 入力ファイル名\n"
        "[output file] : 出力ファイル名 指定しない場合は標準出力へ\n"
        "[options] : -s????...逆アセンブル開始アドレスを指定する。デフォルトは、\n"
        "                     ファイルの最後が 0xffff となるようにする。\n"
        "            -l????...逆アセンブルするバイト長を指定する。デフォルトは、\n"
        "                     ファイルすべてを読み込むまで出力する。\n"
        "            -o????...逆アセンブル開始オフセットを指定する。デフォルトは、\n"
        "                     ファイルの先頭、つまり 0 。\n"
        "            -t...ファミコン音源周波数テーブルを探し、それらしい物があれば\n"
        "                 テーブルにします。デフォルトではしません。\n"
        "            -m??...マッパー番号を指定します。\n"
        "                   デフォルトではPC-Engineモードです。\n"
        "                   最大8つまで複数の指定が可能です。\n"
        "                   Ex) -m            ファミコンモード\n"
        "                   Ex) -m4b -mff ... KONAMI VRC1 と NSF Mapper\n");
    // romdisMain returns -1, and the system passes on only the low eight bits of an exit status,
    // which makes 255.
    usage.expect.status = 255;

    Case missing;
    missing.name = "MissingInputNamedAndNothingCreated";
    // The undefined option -Q must draw no message and out.txt must not appear: romdisMain opens
    // the input first and returns when that fails, before it creates the output or reads an
    // option.
    missing.run.args = {"nothere.bin", "out.txt", "-Q"};
    missing.expect.err = "入力ファイル nothere.bin が開けませんでした。\n";

    // Four one-byte instructions: each byte loaded gives exactly one line, so the listing shows at
    // once how many bytes were read and where they were placed.
    const std::string nops = std::string(4, '\xEA');
    const std::string nopLines = "C000 : EA\t\tnop\t\t\t;\nC001 : EA\t\tnop\t\t\t;\nC002 : EA\t\tnop\t\t\t;\nC003 : EA\t\tnop\t\t\t;\n";
    // Without -s the start is 0x10000 minus the length, here 0x10000 - 0x8000 = 8000, so the last
    // two bytes land on the reset vector at FFFE.
    const std::string rom32k = image(0x8000, resetAtE000);
    std::string halves = image(0x8000);
    // The single nop marks file offset 4000. With -o4000 it must be listed first, at 8000: the
    // default start comes from the full length of 0x8000, not from the 0x4000 bytes left behind
    // the offset, and so the range ends at BFFF.
    halves[0x4000] = '\xEA';
    // Eight mapper 4 tables fill the list; generic banks and NSF do not enter it.
    std::vector<std::string> elevenMappers(8, "-m4");
    // These come after the list is full. A bare -m names no mapper, so the two messages expected
    // are for -m0 and -mff. That both were ignored shows in the listing: $8002 and $5FFF stay
    // unnamed, though generic banks and NSF would name them. -s8000 comes last and must still be
    // obeyed.
    elevenMappers.insert(elevenMappers.end(), {"-m0", "-m", "-mff", "-s8000"});
    const std::string tooMany = "指定したマッパーの数が多すぎます。無視します。\n";

    // The range cases follow stretchInAddressSpace. A file of 0x10010 bytes would start at -10
    // hexadecimal, so its first 16 bytes are skipped and the listing starts at 0000. With -s-2 two
    // of the four bytes are skipped, leaving 0000 - 0001. With -lFFFFFFFF alone the default start
    // is so far below zero that the skip passes the end of the file: nothing is read, and the end,
    // 0 - 1, prints as FFFFFFFF. With -sC000 added nothing is skipped and the read simply stops at
    // the end of the file.
    return {
        usage,
        missing,
        listing("File32kEndsAtFFFF", rom32k, {}, range("8000", "FFFF") + brkLines(0x8000, 0xFFF5) + pcEngineVectorLines),
        listing("File32kFamicomVectors", rom32k, {"-m"},
                range("8000", "FFFF") + brkLines(0x8000, 0xFFF9) + famicomVectorLines),
        listing("File16kAtC000SameAsDefault", image(0x4000, resetAtE000), {"-sC000"},
                range("C000", "FFFF") + brkLines(0xC000, 0xFFF5) + pcEngineVectorLines),
        listing("File16kAt8000HasNoVectors", image(0x4000, resetAtE000), {"-s8000"},
                range("8000", "BFFF") + brkLines(0x8000, 0xBFFD) + "BFFE : 00\t\tbrk\t\t\t;\nBFFF : E0 FF\t\tcpx\t#$FF\t\t;\n"),
        listing("LengthWithoutStartEndsAtFFFF", image(0x8000, "", '\xEA'), {"-l2000"},
                range("E000", "FFFF") + nopsToTop(0xE000, "EA EA\t\tdw\t$EAEA")),
        listing("OffsetKeepsDefaultStart", halves, {"-o4000"},
                range("8000", "BFFF") + "8000 : EA\t\tnop\t\t\t;\n" + brkLines(0x8001, 0xBFFF)),
        listing("SecondArgumentOptionGoesToStdout", nops, {"-t", "-sC000"}, range("C000", "C003") + nopLines),
        listing("OutputFileGetsListing", nops, {"out.txt", "-sC000"}, range("C000", "C003"), "",
                {{"out.txt", nopLines}}),
        listing("OutputNotCreatable", nops, {"no/such/dir/out.txt", "-sC000"}, range("C000", "C003"),
                "出力ファイル no/such/dir/out.txt が作れませんでした。\n"),
        // Writing the listing over the input would destroy it unread.
        listing("OutputSameAsInputRefused", nops, {"./rom.bin", "-sC000"}, range("C000", "C003"),
                "出力ファイル ./rom.bin が作れませんでした。\n"),
        listing("EmptyFile", "", {}, range("10000", "FFFF")),
        listing("OffsetAtEndReadsNothing", image(0x2000), {"-o2000"}, range("E000", "DFFF")),
        // Values as the "%x" conversion reads them.
        listing("HexWithPrefixSignAndBlanks", nops, {"-s 0xc000", "-l+4"}, range("C000", "C003") + nopLines),
        listing("HexStopsAtNonDigit", nops, {"-sC000xyz"}, range("C000", "C003") + nopLines),
        listing("HexWithoutDigitsChangesNothing", nops, {"-sC000", "-sXYZ", "-s", "-l", "-o"},
                range("C000", "C003") + nopLines),
        listing("ValueInNextArgumentIgnored", nops, {"-s", "C000"}, range("FFFC", "FFFF") +
                "FFFC : EA EA\t\tdw\t$EAEA\t\t;NMI\nFFFE : EA EA\t\tdw\t$EAEA\t\t;RESET\n"),
        listing("UndefinedOptions", nops, {"-S8000", "-", "-x", "-sC000", "-Mff"}, range("C000", "C003") + nopLines,
                "未定義なオプション:-S8000\n未定義なオプション:-\n未定義なオプション:-x\n"
                "未定義なオプション:-Mff\n"),
        listing("NinthAndLaterMappersRefused", kit::bytes({0x8D, 0x01, 0x80, 0x8D, 0x02, 0x80, 0x8D, 0xFF, 0x5F}),
                elevenMappers, range("8000", "8008") +
                "8000 : 8D 01 80\t\tsta\t$8001\t\t;MMC3 SetPageNumber\n"
                "8003 : 8D 02 80\t\tsta\t$8002\t\t;\n"
                "8006 : 8D FF 5F\t\tsta\t$5FFF\t\t;\n",
                tooMany + tooMany),
        // The address space ends at $FFFF: bytes that would land outside
        // it are not listed.
        listing("LongFileListsItsLast64k", image(0x10010, resetAtE000, '\xEA'), {},
                range("0000", "FFFF") + nopsToTop(0, "00 E0\t\tdw\t$E000")),
        listing("StartNearTopStopsAtFFFF", nops + nops, {"-sFFFC", "-m"}, range("FFFC", "FFFF") +
                "FFFC : EA EA\t\tdw\t$EAEA\t\t;Reset\nFFFE : EA EA\t\tdw\t$EAEA\t\t;IRQ/BRK\n"),
        listing("StartPastFFFFListsNothing", nops, {"-s12345"}, range("12345", "12344")),
        listing("NegativeStartSkipsToZero", nops, {"-s-2"}, range("0000", "0001") +
                "0000 : EA\t\tnop\t\t\t;\n0001 : EA\t\tnop\t\t\t;\n"),
        listing("HugeLengthListsNothing", nops, {"-lFFFFFFFF"}, range("0000", "FFFFFFFF")),
        listing("HugeLengthWithStartReadsTheFile", nops, {"-lFFFFFFFF", "-sC000"}, range("C000", "C003") + nopLines),
        listing("HugeOffsetReadsNothing", nops, {"-oFFFFFFFF", "-sC000"}, range("C000", "BFFF")),
    };
}

// Every line shape of the formatter.
std::vector<Case> lineCases() {
    // Branch targets count from the next instruction and wrap at 16 bits. 10 FB at C008 means C00A
    // - 5 = C005; 10 7F at FFF0 gives FFF2 + 7F = 10071, listed as $0071. The bit branches are
    // three bytes long, so FF 10 7F at FFF0 gives $0072. Near the vectors an instruction must end
    // before the first vector word: on the PC-Engine three bytes at FFF3 end at FFF5 and are
    // decoded, while at FFF4 they would reach FFF6, so the opcode is listed as data and decoding
    // resumes one byte later.
    return {
        listing("LineShapesFamicom", shapes + kit::bytes({0x02}), {"-sC000", "-m"}, range("C000", "C019") +
                "C000 : A9 10\t\tlda\t#$10\t\t;\n"
                "C002 : 8D 00 20\t\tsta\t$2000\t\t;PPU 制御Reg.#1\n"
                "C005 : EA\t\tnop\t\t\t;\n"
                "C006 : EA\t\tnop\t\t\t;\n"
                "C007 : EA\t\tnop\t\t\t;\n"
                "C008 : 10 FB\t\tbpl\t$C005\t\t;\n"
                "C00A : 60\t\trts\t\t\t;\n"
                "C00B : 0A\t\tasl\ta\t\t;\n"
                "C00C : 02\t\tdb\t#$02\t\t;\n"
                "C00D : B1 44\t\tlda\t($44),y\t\t;\n"
                "C00F : 6C 34 12\t\tjmp\t($1234)\t\t;\n"
                "C012 : 41 80\t\teor\t($80,x)\t\t;\n"
                "C014 : B6 12\t\tldx\t$12,y\t\t;\n"
                "C016 : BE CD AB\t\tldx\t$ABCD,y\t\t;\n"
                "C019 : 02\t\tdb\t#$02\t\t;\n"),
        listing("LineShapesPcEngine",
                kit::bytes({0x73, 0x00, 0x20, 0x00, 0x30, 0x10, 0x00, 0x83, 0x01, 0x20, 0x12, 0x34, 0x7C, 0x00, 0x90,
                            0x0F, 0x20, 0xFD, 0xF4, 0x1A, 0x3A, 0x43, 0x02, 0xB5, 0x20, 0x02, 0xEB, 0x9E, 0x00, 0x21}),
                {"-sE000"}, range("E000", "E01D") +
                "E000 : 73 00 20 00 30 10 00\t\ttii\t$2000,3000,0010\t;\n"
                "E007 : 83 01 20\t\ttst\t#$01,$20\t\t;\n"
                "E00A : 12 34\t\tora\t($34)\t\t;\n"
                "E00C : 7C 00 90\t\tjmp\t$9000,x\t\t;\n"
                "E00F : 0F 20 FD\t\tbbr0\t$20,$E00F\t;\n"
                "E012 : F4\t\tset\t\t\t;\n"
                "E013 : 1A\t\tina\t\t\t;\n"
                "E014 : 3A\t\tdea\t\t\t;\n"
                "E015 : 43 02\t\ttma\t#$02\t\t;\n"
                "E017 : B5 20\t\tlda\t$20,x\t\t;\n"
                "E019 : 02\t\tsxy\t\t\t;\n"
                "E01A : EB\t\tdb\t#$EB\t\t;\n"
                "E01B : 9E 00 21\t\tstz\t$2100,x\t\t;\n"),
        listing("TstAbsoluteTakesFourBytes", kit::bytes({0x93, 0x01, 0x02, 0x04, 0xB3, 0xFF, 0x00, 0x08, 0xA3, 0x0F, 0x44}),
                {"-sE000"}, range("E000", "E00A") +
                "E000 : 93 01 02 04\t\ttst\t#$01,$0402\t\t;HuC6260 VCE\n"
                "E004 : B3 FF 00 08\t\ttst\t#$FF,$0800,x\t\t;HuC6280 Sound チャンネル選択\n"
                "E008 : A3 0F 44\t\ttst\t#$0F,$44,x\t\t;\n"),
        listing("BranchesWrapAround", kit::bytes({0x10, 0x7F}), {"-sFFF0"}, range("FFF0", "FFF1") +
                "FFF0 : 10 7F\t\tbpl\t$0071\t\t;\n"),
        listing("BackwardBranchesWrapAround", kit::bytes({0xEA, 0xEA, 0xD0, 0xF0, 0x8F, 0x01, 0x80}), {"-s0"},
                range("0000", "0006") +
                "0000 : EA\t\tnop\t\t\t;\n0001 : EA\t\tnop\t\t\t;\n"
                "0002 : D0 F0\t\tbne\t$FFF4\t\t;\n"
                "0004 : 8F 01 80\t\tbbs0\t$01,$FF87\t;\n"),
        listing("BbsForwardWrap", kit::bytes({0xFF, 0x10, 0x7F}), {"-sFFF0"}, range("FFF0", "FFF2") +
                "FFF0 : FF 10 7F\t\tbbs7\t$10,$0072\t;\n"),
        // Near the vector area, PC-Engine.
        listing("VectorAreaPcEngine",
                kit::bytes({0xAD, 0x00, 0x00, 0x8D, 0x00, 0x00, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0x00, 0xE0}),
                {"-sFFF2"}, range("FFF2", "FFFF") +
                "FFF2 : AD 00 00\t\tlda\t$0000\t\t;HuC6270 VDC\n"
                "FFF5 : 8D\t\tdb\t#$8D\t\t;\n"
                "FFF6 : 00 00\t\tdw\t$0000\t\t;IRQ2(BRK)\n"
                "FFF8 : EA EA\t\tdw\t$EAEA\t\t;IRQ1\n"
                "FFFA : EA EA\t\tdw\t$EAEA\t\t;TIMER\n"
                "FFFC : EA EA\t\tdw\t$EAEA\t\t;NMI\n"
                "FFFE : 00 E0\t\tdw\t$E000\t\t;RESET\n"),
        listing("ThreeByteInstructionAtFFF3IsAnInstruction", kit::bytes({0x8D, 0x00, 0x00, 0xEA}), {"-sFFF3"},
                range("FFF3", "FFF6") + "FFF3 : 8D 00 00\t\tsta\t$0000\t\t;HuC6270 VDC\n"
                "FFF6 : EA FF\t\tdw\t$FFEA\t\t;IRQ2(BRK)\n"),
        listing("ThreeByteInstructionAtFFF4IsData", kit::bytes({0x8D, 0x00, 0x20}), {"-sFFF4"}, range("FFF4", "FFF6") +
                "FFF4 : 8D\t\tdb\t#$8D\t\t;\nFFF5 : 00\t\tbrk\t\t\t;\nFFF6 : 20 FF\t\tdw\t$FF20\t\t;IRQ2(BRK)\n"),
        listing("OneByteAtFFF9FamicomIsAnInstruction", kit::bytes({0xAD, 0x02, 0x20, 0xEA, 0x80, 0x00, 0x00}),
                {"-sFFF6", "-m"}, range("FFF6", "FFFC") +
                "FFF6 : AD 02 20\t\tlda\t$2002\t\t;PPU Status Reg.\n"
                "FFF9 : EA\t\tnop\t\t\t;\n"
                "FFFA : 80 00\t\tdw\t$0080\t\t;NMI(VBlank)\n"
                "FFFC : 00 FF\t\tdw\t$FF00\t\t;Reset\n"),
        listing("OddVectorAlignment", kit::bytes({0xEA, 0x12, 0x34}), {"-sFFFD"}, range("FFFD", "FFFF") +
                "FFFD : EA 12\t\tdw\t$12EA\t\t;NMI\nFFFF : 34 FF\t\tdw\t$FF34\t\t;RESET\n"),
        // Operands past the loaded data read $FF guard bytes.
        listing("LastInstructionReadsGuardBytes", image(0x4000, kit::bytes({0x8D})), {"-s8000"},
                range("8000", "BFFF") + brkLines(0x8000, 0xBFFE) + "BFFF : 8D FF FF\t\tsta\t$FFFF\t\t;\n"),
        listing("BlockTransferReadsGuardBytes", kit::bytes({0xEA, 0xD3, 0x01}), {"-s8000"}, range("8000", "8002") +
                "8000 : EA\t\tnop\t\t\t;\n8001 : D3 01 FF FF FF FF FF\t\ttin\t$FF01,FFFF,FFFF\t;\n"),
        listing("UndefinedOpcodesResynchronise", kit::bytes({0x73, 0x00, 0x20, 0x00, 0x30, 0x10, 0x00}), {"-sE000", "-m"},
                range("E000", "E006") +
                "E000 : 73\t\tdb\t#$73\t\t;\n"
                "E001 : 00\t\tbrk\t\t\t;\n"
                "E002 : 20 00 30\t\tjsr\t$3000\t\t;\n"
                "E005 : 10 00\t\tbpl\t$E007\t\t;\n"),
    };
}

// sta/lda abs at 8000 with the given operand bytes.
std::string store(int address) { return kit::bytes({0x8D, address & 0xFF, address >> 8}); }
// The counterpart of store for the same address, so that a case can set a read against a write: on
// the PC-Engine a store to $0C00 is named and a load from it is not.
std::string load(int address) { return kit::bytes({0xAD, address & 0xFF, address >> 8}); }

// Builds a case for code placed at 8000. The caller gives only the instruction lines; the range
// line is worked out from the code.
Case annotation(std::string name, std::string code, std::vector<std::string> options, std::string lines) {
    // The options are a copy, so the caller's list is not changed. Putting -s8000 in front leaves
    // the order of the -m options alone, and that order decides which mapper names a register
    // first.
    options.insert(options.begin(), "-s8000");
    // The code must not be empty if the range is to make sense. Five three-byte instructions are
    // 15 bytes and end at 800E.
    return listing(std::move(name), code, options, range("8000", hex4(0x8000 + unsigned(code.size()) - 1)) + lines);
}

std::vector<Case> annotationCases() {
    // Mappers are searched in the order given and the first match names the register. With -m4 -m1
    // a store to $A000 is MMC3, with -m1 -m4 it is MMC1. A table can also let an access pass:
    // mapper 1 names only stores, so a load from $8000 goes on to mapper 4. Numbers outside 00 to
    // FF, such as -m100 and -m-1, act as mapper 0, which names stores to the banks. Several
    // addresses lie inside or just past a register's range, so that the edges are checked too:
    // $0403 is still VCE, $0408 is not.
    return {
        annotation("PcEngineConsole", store(0x0000) + load(0x0C00) + store(0x0C00) + load(0x0403) + store(0x0408),
                   {}, "8000 : 8D 00 00\t\tsta\t$0000\t\t;HuC6270 VDC\n"
                       "8003 : AD 00 0C\t\tlda\t$0C00\t\t;\n"
                       "8006 : 8D 00 0C\t\tsta\t$0C00\t\t;HuC6280 Timer カウンタ\n"
                       "8009 : AD 03 04\t\tlda\t$0403\t\t;HuC6260 VCE\n"
                       "800C : 8D 08 04\t\tsta\t$0408\t\t;\n"),
        annotation("OnlyAbsoluteAccessesAreNamed",
                   kit::bytes({0x85, 0x00, 0x4C, 0x00, 0x20, 0x20, 0x00, 0x20, 0x6C, 0x00, 0x20, 0xA9, 0x00, 0x9D, 0x07,
                               0x20, 0xB9, 0x02, 0x20, 0xEE, 0x00, 0x20, 0x2C, 0x02, 0x20}),
                   {"-m"},
                   "8000 : 85 00\t\tsta\t$00\t\t;\n"
                   "8002 : 4C 00 20\t\tjmp\t$2000\t\t;\n"
                   "8005 : 20 00 20\t\tjsr\t$2000\t\t;\n"
                   "8008 : 6C 00 20\t\tjmp\t($2000)\t\t;\n"
                   "800B : A9 00\t\tlda\t#$00\t\t;\n"
                   "800D : 9D 07 20\t\tsta\t$2007,x\t\t;VRAM I/O Reg.\n"
                   "8010 : B9 02 20\t\tlda\t$2002,y\t\t;PPU Status Reg.\n"
                   "8013 : EE 00 20\t\tinc\t$2000\t\t;PPU 制御Reg.#1\n"
                   "8016 : 2C 02 20\t\tbit\t$2002\t\t;PPU Status Reg.\n"),
        annotation("FamicomWithoutMappers", store(0x8000) + load(0x4090) + store(0x6000), {"-m"},
                   "8000 : 8D 00 80\t\tsta\t$8000\t\t;\n"
                   "8003 : AD 90 40\t\tlda\t$4090\t\t;Unknown Register\n"
                   "8006 : 8D 00 60\t\tsta\t$6000\t\t;Save/Work RAM\n"),
        annotation("MapperWithoutTableUsesGenericBanks", store(0x8000) + load(0x8000), {"-m0"},
                   "8000 : 8D 00 80\t\tsta\t$8000\t\t;バンク切り替え？\n8003 : AD 00 80\t\tlda\t$8000\t\t;\n"),
        annotation("OutOfRangeMapperIsZero", store(0xC000), {"-m100"}, "8000 : 8D 00 C0\t\tsta\t$C000\t\t;バンク切り替え？\n"),
        annotation("NegativeMapperIsZero", store(0xC000) + store(0x5FF8), {"-m-1"},
                   "8000 : 8D 00 C0\t\tsta\t$C000\t\t;バンク切り替え？\n8003 : 8D F8 5F\t\tsta\t$5FF8\t\t;\n"),
        annotation("GenericFirstShadowsMapper4", store(0x8000), {"-m0", "-m4"},
                   "8000 : 8D 00 80\t\tsta\t$8000\t\t;バンク切り替え？\n"),
        annotation("Mapper4FirstNamesItsRegister", store(0x8000) + store(0xE001) + load(0xE001) + store(0x2000),
                   {"-m4", "-m0"},
                   "8000 : 8D 00 80\t\tsta\t$8000\t\t;MMC3 Selector/Command Set\n"
                   "8003 : 8D 01 E0\t\tsta\t$E001\t\t;MMC3 IRQ en\n"
                   "8006 : AD 01 E0\t\tlda\t$E001\t\t;MMC3 IRQ en\n"
                   "8009 : 8D 00 20\t\tsta\t$2000\t\t;PPU 制御Reg.#1\n"),
        annotation("MappersSearchedInOrder", store(0x8000) + store(0xA000), {"-m4", "-m1"},
                   "8000 : 8D 00 80\t\tsta\t$8000\t\t;MMC3 Selector/Command Set\n"
                   "8003 : 8D 00 A0\t\tsta\t$A000\t\t;MMC3 SelectMirroring\n"),
        annotation("MappersSearchedInOtherOrder", store(0x8001) + store(0xA000) + load(0x8000), {"-m1", "-m4"},
                   "8000 : 8D 01 80\t\tsta\t$8001\t\t;MMC1 Reg#0\n"
                   "8003 : 8D 00 A0\t\tsta\t$A000\t\t;MMC1 Reg#1\n"
                   "8006 : AD 00 80\t\tlda\t$8000\t\t;MMC3 Selector/Command Set\n"),
        annotation("WriteOnlyMapperIgnoresReads", load(0x8000), {"-m1"}, "8000 : AD 00 80\t\tlda\t$8000\t\t;\n"),
        annotation("MapperTablesFromTheirEdges",
                   store(0x7FF8) + store(0x9C00) + store(0x9400) + store(0x5FFA) + load(0x4030) + load(0x4090) +
                       store(0x5CF0) + store(0xC002) + store(0xF008),
                   {"-m10", "-mff", "-m5", "-m14", "-m21", "-m17", "-m13"},
                   "8000 : 8D F8 7F\t\tsta\t$7FF8\t\t;Bandai $8000 16K BnkSlct\n"
                   "8003 : 8D 00 9C\t\tsta\t$9C00\t\t;Namcot106 P$0C00 1K BnkSlct\n"
                   "8006 : 8D 00 94\t\tsta\t$9400\t\t;Namcot106 P$0800 1K BnkSlct\n"
                   "8009 : 8D FA 5F\t\tsta\t$5FFA\t\t;NSF $A000 4K BnkSlct\n"
                   "800C : AD 30 40\t\tlda\t$4030\t\t;FDS DiskStatus Reg. #1\n"
                   "800F : AD 90 40\t\tlda\t$4090\t\t;Unknown Register\n"
                   "8012 : 8D F0 5C\t\tsta\t$5CF0\t\t;MMC5 ExGfx VRAM / WorkRam\n"
                   "8015 : 8D 02 C0\t\tsta\t$C002\t\t;TaitoTC RasterIRQ En/Dis\n"
                   "8018 : 8D 08 F0\t\tsta\t$F008\t\t;VRC2B IRQ 1:CntEn/Dis 0:$F00Cen/dis\n"),
        annotation("NamesWithTrailingBlanks", store(0x8002) + store(0xF003), {"-mf", "-m12"},
                   "8000 : 8D 02 80\t\tsta\t$8002\t\t;100in1 P-ROM SegmentBnkSlct \n"
                   "8003 : 8D 03 F0\t\tsta\t$F003\t\t;JalecoSS Ext-I/O Port? \n"),
        annotation("HexMapperNumbers", store(0x8000) + store(0x5FFF), {"-m4b", "-mFF"},
                   "8000 : 8D 00 80\t\tsta\t$8000\t\t;VRC1 $8000 8K BnkSlct\n"
                   "8003 : 8D FF 5F\t\tsta\t$5FFF\t\t;NSF $F000 4K BnkSlct\n"),
        annotation("FamicomHasNoPcEngineRegisters", store(0x0000), {"-m4"}, "8000 : 8D 00 00\t\tsta\t$0000\t\t;\n"),
    };
}

// An octave of periods, low byte first, as a sound driver keeps it.
const std::string octaveLow = kit::bytes({0xAE, 0x06, 0x4E, 0x06, 0xF3, 0x05, 0x8D, 0x05, 0x4D, 0x05, 0x0F, 0x05,
                                          0xD6, 0x04, 0xA2, 0x04, 0x71, 0x04, 0x43, 0x04, 0x18, 0x04, 0xF1, 0x03});
// The same twelve periods with the high byte first, for testing that romdis recognises both byte
// orders.
std::string octaveHigh() {
    std::string s = octaveLow;
    // Swaps within each pair: AE 06 becomes 06 AE, and both stand for $06AE. The step of two needs
    // an even number of bytes; octaveLow has 24.
    for (size_t i = 0; i < s.size(); i += 2) std::swap(s[i], s[i + 1]);
    return s;
}

// The heading and twelve word lines that replace decoded instructions when a table is found.
// `address` is that of the first table byte, not of the instruction before it.
std::string tableLines(unsigned address, const std::string& bytes, bool lowFirst) {
    std::string s = ";;多分音程テーブル\n";
    // Reads 24 bytes whatever the length of `bytes`, so a shorter table must be filled up first:
    // NoteTableNearEndReadsGuardBytes adds 18 bytes of FF to its 6.
    for (size_t j = 0; j < 24; j += 2) {
        // Without the cast a byte such as AE would turn negative where char is signed, and %02X
        // would print FFFFFFAE.
        const unsigned a = uint8_t(bytes[j]), b = uint8_t(bytes[j + 1]);
        char line[64];
        // The two bytes are printed as they lie in the file, and only the word depends on the byte
        // order: AE 06 with the low byte first and 06 AE with the high byte first both list as
        // $06AE.
        std::snprintf(line, sizeof line, "%04X : %02X %02X\t\tdw\t$%04X\t\t;\n", address + unsigned(j), a, b,
                      lowFirst ? a | b << 8 : b | a << 8);
        s += line;
    }
    return s;
}

// A table is looked for only with -t, and only directly behind rts or a form of jmp, where
// execution does not run on into the next byte. The cases with rti, a branch, jsr or a nop in
// between must list the same bytes as code.
std::vector<Case> noteTableCases() {
    const std::string rts = kit::bytes({0x60});
    // One instruction behind the table shows that listing resumes at the right place: C00A + 1 +
    // 24 = C023.
    const std::string after = kit::bytes({0xEA});
    // A table must fit below 10000. Behind rts at FFE7 it starts at FFE8 and ends at FFFF, so it
    // is listed; one byte later its last byte would be at 10000, so the bytes are decoded instead.
    // The end of the file is no such limit: with only six table bytes loaded, the guard bytes fill
    // the rest, and word lines appear up to 8017 although the range line ends at 8006.
    return {
        listing("NoteTableLowFirst", rts + octaveLow + after, {"-sC00A", "-m", "-t"},
                range("C00A", "C023") + "C00A : 60\t\trts\t\t\t;\n" + tableLines(0xC00B, octaveLow, true) +
                    "C023 : EA\t\tnop\t\t\t;\n"),
        listing("NoteTableHighFirstBehindJmp", kit::bytes({0x4C, 0x00, 0x80}) + octaveHigh(), {"-s8000", "-m", "-t"},
                range("8000", "801A") + "8000 : 4C 00 80\t\tjmp\t$8000\t\t;\n" + tableLines(0x8003, octaveHigh(), false)),
        listing("NoteTablePcEngineBehindJmpIndexed", kit::bytes({0x7C, 0x00, 0x80}) + octaveLow, {"-s8000", "-t"},
                range("8000", "801A") + "8000 : 7C 00 80\t\tjmp\t$8000,x\t\t;\n" + tableLines(0x8003, octaveLow, true)),
        listing("NoteTableBehindJmpIndirect", kit::bytes({0x6C, 0x00, 0x80}) + octaveLow, {"-s8000", "-t", "-m"},
                range("8000", "801A") + "8000 : 6C 00 80\t\tjmp\t($8000)\t\t;\n" + tableLines(0x8003, octaveLow, true)),
        listing("NoteTableNearEndReadsGuardBytes", rts + octaveLow.substr(0, 6), {"-s8000", "-t"},
                range("8000", "8006") + "8000 : 60\t\trts\t\t\t;\n" +
                    tableLines(0x8001, octaveLow.substr(0, 6) + std::string(18, '\xFF'), true)),
        listing("NoNoteTableWithoutOption", rts + octaveLow.substr(0, 4), {"-s8000", "-m"},
                range("8000", "8004") + "8000 : 60\t\trts\t\t\t;\n8001 : AE 06 4E\t\tldx\t$4E06\t\t;\n"
                "8004 : 06 FF\t\tasl\t$FF\t\t;\n"),
        listing("NoNoteTableBehindRti", kit::bytes({0x40}) + octaveLow.substr(0, 4), {"-s8000", "-m", "-t"},
                range("8000", "8004") + "8000 : 40\t\trti\t\t\t;\n8001 : AE 06 4E\t\tldx\t$4E06\t\t;\n"
                "8004 : 06 FF\t\tasl\t$FF\t\t;\n"),
        listing("NoNoteTableBehindBranchOrJsr",
                kit::bytes({0x10, 0x00}) + octaveLow.substr(0, 4) + kit::bytes({0xEA, 0x20, 0x00, 0x80}) +
                    octaveLow.substr(0, 4),
                {"-s8000", "-t"},
                range("8000", "800D") + "8000 : 10 00\t\tbpl\t$8002\t\t;\n8002 : AE 06 4E\t\tldx\t$4E06\t\t;\n"
                "8005 : 06 EA\t\tasl\t$EA\t\t;\n8007 : 20 00 80\t\tjsr\t$8000\t\t;\n"
                "800A : AE 06 4E\t\tldx\t$4E06\t\t;\n800D : 06 FF\t\tasl\t$FF\t\t;\n"),
        listing("NoNoteTableOneByteLater", rts + after + octaveLow.substr(0, 4), {"-s8000", "-m", "-t"},
                range("8000", "8005") + "8000 : 60\t\trts\t\t\t;\n8001 : EA\t\tnop\t\t\t;\n"
                "8002 : AE 06 4E\t\tldx\t$4E06\t\t;\n8005 : 06 FF\t\tasl\t$FF\t\t;\n"),
        // A table must end by $FFFF; one that would run past is decoded.
        listing("NoNoteTablePastFFFF", rts + octaveLow.substr(0, 4), {"-sFFE8", "-m", "-t"},
                range("FFE8", "FFEC") + "FFE8 : 60\t\trts\t\t\t;\nFFE9 : AE 06 4E\t\tldx\t$4E06\t\t;\n"
                "FFEC : 06 FF\t\tasl\t$FF\t\t;\n"),
        listing("NoteTableEndingAtFFFF", rts + octaveLow, {"-sFFE7", "-m", "-t"},
                range("FFE7", "FFFF") + "FFE7 : 60\t\trts\t\t\t;\n" + tableLines(0xFFE8, octaveLow, true)),
    };
}

// The fixture holds no state. It lets the four tables of cases share one test body, with each case
// reported as a test of its own.
class RomdisCase : public testing::TestWithParam<Case> {};

TEST_P(RomdisCase, WholeOutcome) {
    // A copy, because GetParam returns a const reference and the expected texts are converted in
    // place below.
    Case c = GetParam();
    // The whole text is converted at once; its ASCII parts come out unchanged. Doing this here
    // rather than in the tables means that iconv runs only for cases that are actually run.
    c.expect.out = cp932(c.expect.out);
    c.expect.err = cp932(c.expect.err);
    // Bound by reference so that the converted contents replace those in the case. File names are
    // left as they are.
    for (auto& [name, bytes] : c.expect.written) bytes = cp932(bytes);
    kit::checkCase("romdis", c);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, RomdisCase, testing::ValuesIn(commandLineCases()), KIT_CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Lines, RomdisCase, testing::ValuesIn(lineCases()), KIT_CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Annotation, RomdisCase, testing::ValuesIn(annotationCases()), KIT_CASE_NAME);
INSTANTIATE_TEST_SUITE_P(NoteTables, RomdisCase, testing::ValuesIn(noteTableCases()), KIT_CASE_NAME);

}  // namespace
