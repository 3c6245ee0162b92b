// Every Japanese text romdis can print, compared with what
// `iconv -f UTF-8 -t CP932` makes of the text as written here.
#include "cp932.h"
#include "kit_harness.h"
#include "messages.h"
#include "register_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(RomdisJapaneseTexts, MessagesAndUsage) {
    // Pairs the bytes compiled into the program with the same text in UTF-8. Format strings are
    // compared unexpanded, so %s and %04X must match as well.
    struct Row { const char* bytes; const char* text; };
    // The rows begin at usageLines[2] because the first two usage lines are plain ASCII; the whole
    // usage output is compared in romdis_cases.cpp.
    const Row rows[] = {
        {inputOpenFailed, "入力ファイル %s が開けませんでした。\n"},
        {outputCreateFailed, "出力ファイル %s が作れませんでした。\n"},
        {undefinedOption, "未定義なオプション:%s\n"},
        {tooManyMappers, "指定したマッパーの数が多すぎます。無視します。\n"},
        {rangeLine, "逆アセンブル範囲:%04X - %04X\n"},
        {noteTableHeading, ";;多分音程テーブル\n"},
        {usageLines[2], "入力バイナリを 6280 バイナリと見なして逆アセンブルします。"},
        {usageLines[3], "[input file] : 入力ファイル名"},
        {usageLines[4], "[output file] : 出力ファイル名 指定しない場合は標準出力へ"},
        {usageLines[5], "[options] : -s????...逆アセンブル開始アドレスを指定する。デフォルトは、"},
        {usageLines[6], "                     ファイルの最後が 0xffff となるようにする。"},
        {usageLines[7], "            -l????...逆アセンブルするバイト長を指定する。デフォルトは、"},
        {usageLines[8], "                     ファイルすべてを読み込むまで出力する。"},
        {usageLines[9], "            -o????...逆アセンブル開始オフセットを指定する。デフォルトは、"},
        {usageLines[10], "                     ファイルの先頭、つまり 0 。"},
        {usageLines[11], "            -t...ファミコン音源周波数テーブルを探し、それらしい物があれば"},
        {usageLines[12], "                 テーブルにします。デフォルトではしません。"},
        {usageLines[13], "            -m??...マッパー番号を指定します。"},
        {usageLines[14], "                   デフォルトではPC-Engineモードです。"},
        {usageLines[15], "                   最大8つまで複数の指定が可能です。"},
        {usageLines[16], "                   Ex) -m            ファミコンモード"},
        {usageLines[17], "                   Ex) -m4b -mff ... KONAMI VRC1 と NSF Mapper"},
    };
    // The UTF-8 text goes into the failure message because the compared bytes are code page 932
    // and may not be readable on a UTF-8 terminal.
    for (const Row& r : rows) EXPECT_EQ(std::string(r.bytes), cp932(r.text)) << r.text;
}

// A register and the UTF-8 name that a store to it must print.
struct Named {
    int address;
    const char* text;
};

// One run of romdis: the options choose the console and mappers, and all the names are checked in
// one listing. The set's own name only labels a failure.
struct NameSet {
    const char* name;
    std::vector<std::string> options;
    // Each name is entered once, because the last test compares the number of entries with the
    // number of Japanese names in the register tables.
    std::vector<Named> names;
};

// Without options romdis lists for the PC-Engine; -m selects the Famicom. Mapper numbers are
// hexadecimal, so -m14 is mapper 20.
const NameSet nameSets[] = {
    {"PcEngineConsole", {}, {
        {0x0800, "HuC6280 Sound チャンネル選択"}, {0x0801, "HuC6280 Sound 主音量調整"},
        {0x0802, "HuC6280 Sound 周波数下位"}, {0x0803, "HuC6280 Sound 周波数上位"},
        {0x0804, "HuC6280 Sound DAOn/音量"}, {0x0805, "HuC6280 Sound パンポット"},
        {0x0806, "HuC6280 Sound DAOut/波形"}, {0x0807, "HuC6280 Sound ノイズ制御"},
        {0x0808, "HuC6280 Sound LFO周波数"}, {0x0809, "HuC6280 Sound LFO制御"},
        {0x0C00, "HuC6280 Timer カウンタ"}, {0x0C01, "HuC6280 Timer 制御"},
        {0x1402, "HuC6280 割り込み禁止"}, {0x1403, "HuC6280 割り込み要求"}}},
    {"FamicomConsole", {"-m"}, {
        {0x2000, "PPU 制御Reg.#1"}, {0x2001, "PPU 制御Reg.#2"},
        {0x4000, "矩形波ch1 制御Reg.#1"}, {0x4001, "矩形波ch1 制御Reg.#2"},
        {0x4002, "矩形波ch1 Freq. Reg.L"}, {0x4003, "矩形波ch1 Freq. Reg.H"},
        {0x4004, "矩形波ch2 制御Reg.#1"}, {0x4005, "矩形波ch2 制御Reg.#2"},
        {0x4006, "矩形波ch2 Freq. Reg.L"}, {0x4007, "矩形波ch2 Freq. Reg.H"},
        {0x4008, "三角波ch3 制御Reg.#1"}, {0x4009, "三角波ch3 制御Reg.#2"},
        {0x400A, "三角波ch3 Freq.Reg.L"}, {0x400B, "三角波ch3 Freq.Reg.H"},
        {0x400C, "ノイズ波ch4 制御Reg.#1"}, {0x400D, "ノイズ波ch4 制御Reg.#2"},
        {0x400E, "ノイズ波ch4 Freq.Reg.L"}, {0x400F, "ノイズ波ch4 Freq.Reg.H"},
        {0x4010, "DPCM 制御Reg."}, {0x4011, "DPCM 音量Reg."},
        {0x4015, "SoundChannel 制御Reg."}, {0x4016, "Joy-Pad #1 制御Reg."},
        {0x4017, "Joy-Pad #2 制御Reg."}}},
    {"DiskSystem", {"-m14"}, {
        {0x4020, "FDS TimerIRQ 制御Reg. #1"}, {0x4021, "FDS TimerIRQ 制御Reg. #2"},
        {0x4022, "FDS TimerIRQ 制御Reg. #3"}, {0x4023, "FDS TimerIRQ 制御Reg. #4"},
        {0x4024, "FDS Port 出力 Reg."}, {0x4025, "FDS 制御Reg. 入力"},
        {0x4026, "FDS 拡張Port 出力"}, {0x4033, "FDS 拡張Port 入力"},
        {0x4040, "FDS PM音源 WaveData"}, {0x4080, "FDS PM音源 音量制御Reg."},
        {0x4082, "FDS PM音源 Freq.Reg.L"}, {0x4083, "FDS PM音源 Freq.Reg.H"},
        {0x4084, "FDS PM音源 LFO制御Reg."}, {0x4085, "FDS PM音源 LFO OffsetReg."},
        {0x4086, "FDS PM音源 LFO SpeedReg.L"}, {0x4087, "FDS PM音源 LFO SpeedReg.H"},
        {0x4088, "FDS PM音源 PortamentSpeed"}, {0x4089, "FDS PM音源 発音制御Reg."}}},
    {"GenericBanks", {"-m0"}, {{0x8000, "バンク切り替え？"}}},
};

// Each name is printed by a store to its register.
TEST(RomdisJapaneseTexts, RegisterNamesAsListed) {
    for (const NameSet& set : nameSets) {
        // The ROM and its expected listing grow together, three bytes and one line per name.
        std::string rom, lines;
        for (const Named& n : set.names) {
            char line[64];
            // The current ROM size gives the address, so this must run before the instruction is
            // appended: the first PC-Engine name is expected at 8000 and the second at 8003. For
            // $0800 the bytes are 8D 00 08, low byte first.
            std::snprintf(line, sizeof line, "%04X : 8D %02X %02X\t\tsta\t$%04X\t\t;", 0x8000 + unsigned(rom.size()),
                          n.address & 0xFF, n.address >> 8, n.address);
            // Only the name goes through iconv; the rest of the line is ASCII, which has the same
            // bytes in both encodings.
            lines += line + cp932(n.text) + "\n";
            rom += kit::bytes({0x8D, n.address & 0xFF, n.address >> 8});
        }
        kit::Run run;
        // Address 8000 keeps these short ROMs far below the vector area, where bytes would be
        // listed as data words instead of stores.
        run.args = {"rom.bin", "-s8000"};
        run.args.insert(run.args.end(), set.options.begin(), set.options.end());
        run.files = {{"rom.bin", rom}};
        const kit::Result r = kit::runProgram("romdis", run);
        char range[32];
        // The printed end is the last byte, hence the minus one: the 14 PC-Engine names make 42
        // bytes, listed as 8000 - 8029.
        std::snprintf(range, sizeof range, "8000 - %04X\n", 0x8000 + unsigned(rom.size()) - 1);
        EXPECT_EQ(r.out, cp932("逆アセンブル範囲:") + range + lines) << set.name;
        EXPECT_EQ(r.status, 0);
    }
}

// True if the text holds a byte above 0x7F. The cast matters where char is signed: a lead byte
// such as 0x83 would be negative there and fail the comparison.
bool isJapanese(const char* text) {
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) > 0x7F) return true;
    return false;
}

// No register name with Japanese in it is missing from the lists above.
TEST(RomdisJapaneseTexts, ListsHoldEveryJapaneseRegisterName) {
    // Counts 14 + 23 + 18 + 1 = 56 entries.
    int listed = 0;
    for (const NameSet& set : nameSets) listed += static_cast<int>(set.names.size());
    int inTables = 0;
    // The console tables and the generic bank table are added by hand, the mapper tables from
    // mapperTables. In each table an entry with a null name marks the end.
    std::vector<const RegisterRange*> tables = {pcEngineConsoleTable, famicomConsoleTable, genericBankTable};
    for (const MapperTable& m : mapperTables) tables.push_back(m.table);
    for (const RegisterRange* t : tables)
        for (const RegisterRange* r = t; r->name; ++r) inTables += isJapanese(r->name);
    // Comparing counts is enough because the test above shows that each listed name is printed. A
    // new Japanese name in one of these tables fails here until it is entered in nameSets.
    EXPECT_EQ(listed, inTables);
}

}  // namespace
