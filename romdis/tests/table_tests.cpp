// The tables inside romdis: opcode maps, access flags, register tables and
// the reading of hexadecimal option values.
#include "disasm_options.h"
#include "opcode_table.h"
#include "register_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Counts entries whose mnemonic is not "db", the mark of a byte without an instruction. The table
// must hold all 256 entries.
int definedCount(const OpcodeEntry* table) {
    int n = 0;
    for (int i = 0; i < 256; ++i) n += !table[i].is("db");
    return n;
}

TEST(RomdisOpcodeTables, DefinedOpcodeCounts) {
    // With 256 entries per table, 24 bytes stay "db" on the PC Engine and 105 on the Famicom.
    EXPECT_EQ(definedCount(pcEngineOpcodes), 232);
    EXPECT_EQ(definedCount(famicomOpcodes), 151);
}

TEST(RomdisOpcodeTables, MnemonicsAreTheHundredAndEighteen) {
    std::set<std::string> names;
    // Names are collected as std::string, so equal text from both tables merges even when the
    // pointers differ. "db" goes in as well and is one of the 118.
    for (int i = 0; i < 256; ++i) names.insert(pcEngineOpcodes[i].mnemonic), names.insert(famicomOpcodes[i].mnemonic);
    EXPECT_EQ(names.size(), 118u);
}

// The HuC6280 keeps every documented 6502 instruction as it is.
TEST(RomdisOpcodeTables, SixFiveOhTwoOpcodesDecodeAlikeOnBoth) {
    for (int i = 0; i < 256; ++i) {
        // The comparison runs one way only: a byte that is "db" on the Famicom may be an
        // instruction on the PC Engine, as 0x02 is with sxy.
        if (famicomOpcodes[i].is("db")) continue;
        EXPECT_STREQ(famicomOpcodes[i].mnemonic, pcEngineOpcodes[i].mnemonic) << std::hex << i;
        EXPECT_EQ(famicomOpcodes[i].mode, pcEngineOpcodes[i].mode) << std::hex << i;
    }
}

TEST(RomdisOpcodeTables, UndefinedOpcodesAreOneByteData) {
    for (const OpcodeEntry* table : {pcEngineOpcodes, famicomOpcodes})
        for (int i = 0; i < 256; ++i) {
            // The raw mode word is compared here, not addrMode(), so an undefined byte may carry
            // no further bits beside Implied.
            if (table[i].is("db")) {
                EXPECT_EQ(table[i].mode, uint32_t(Implied)) << std::hex << i;
            }
        }
    // These are 11 of the 24 undefined PC Engine bytes, named one by one because a count alone
    // would not notice two entries changing places.
    for (int op : {0x0B, 0x1B, 0xFB, 0x33, 0x54, 0x5C, 0x63, 0xD4, 0xDC, 0xE2, 0xFC})
        EXPECT_TRUE(pcEngineOpcodes[op].is("db")) << std::hex << op;
}

TEST(RomdisOpcodeTables, Particulars) {
    struct Row { const OpcodeEntry* table; int opcode; const char* mnemonic; AddrMode mode; int size; };
    // Sizes include the opcode byte and do not follow from the mode alone. ZeroPage gives 2 bytes
    // for smb0 but 3 for tst, which has an immediate byte before its address; AbsoluteX gives 3
    // for jmp but 4 for tst. The 7 bytes of tii are the opcode and three 16-bit operands.
    for (const Row& r : {
             Row{pcEngineOpcodes, 0x02, "sxy", Implied, 1}, Row{famicomOpcodes, 0x02, "db", Implied, 1},
             Row{pcEngineOpcodes, 0xA9, "lda", Immediate, 2}, Row{famicomOpcodes, 0xA9, "lda", Immediate, 2},
             Row{pcEngineOpcodes, 0x73, "tii", BlockTransfer, 7}, Row{famicomOpcodes, 0x73, "db", Implied, 1},
             Row{pcEngineOpcodes, 0xF4, "set", Implied, 1}, Row{pcEngineOpcodes, 0x93, "tst", Absolute, 4},
             Row{pcEngineOpcodes, 0x83, "tst", ZeroPage, 3}, Row{pcEngineOpcodes, 0xB3, "tst", AbsoluteX, 4},
             Row{pcEngineOpcodes, 0x7C, "jmp", AbsoluteX, 3}, Row{pcEngineOpcodes, 0x1A, "ina", Implied, 1},
             Row{pcEngineOpcodes, 0x3A, "dea", Implied, 1}, Row{pcEngineOpcodes, 0x89, "bit", Immediate, 2},
             Row{pcEngineOpcodes, 0x7F, "bbr7", ZeroPageRelative, 3}, Row{pcEngineOpcodes, 0x87, "smb0", ZeroPage, 2},
             Row{pcEngineOpcodes, 0x53, "tam", Immediate, 2}, Row{pcEngineOpcodes, 0xB2, "lda", ZeroPageIndirect, 2},
             Row{famicomOpcodes, 0x6C, "jmp", Indirect, 3}, Row{famicomOpcodes, 0x96, "stx", ZeroPageY, 2},
             Row{famicomOpcodes, 0x80, "db", Implied, 1}, Row{famicomOpcodes, 0x9E, "db", Implied, 1}}) {
        const OpcodeEntry& e = r.table[r.opcode];
        EXPECT_STREQ(e.mnemonic, r.mnemonic) << std::hex << r.opcode;
        EXPECT_EQ(e.addrMode(), r.mode) << std::hex << r.opcode;
        EXPECT_EQ(e.size(), r.size) << std::hex << r.opcode;
    }
}

TEST(RomdisOpcodeTables, AccessFlags) {
    struct Row { int opcode; uint32_t access; };
    // Instructions that read and then write back, such as 0xEE and 0x0E, are expected to carry
    // AccessWrite alone. Jumps and calls (0x4C, 0x20, 0x6C) have an address operand but access 0,
    // as do immediate 0xA9 and block transfer 0x73.
    for (const Row& r : {Row{0xAD, AccessRead}, Row{0xBD, AccessRead}, Row{0x2C, AccessRead}, Row{0x93, AccessRead},
                         Row{0xB1, AccessRead}, Row{0x8D, AccessWrite}, Row{0x9C, AccessWrite}, Row{0x9E, AccessWrite},
                         Row{0x0E, AccessWrite}, Row{0xEE, AccessWrite}, Row{0x0C, AccessWrite}, Row{0x1C, AccessWrite},
                         Row{0x4C, 0}, Row{0x20, 0}, Row{0x6C, 0}, Row{0x07, 0}, Row{0x8F, 0}, Row{0xA9, 0},
                         Row{0x0A, 0}, Row{0x73, 0}, Row{0xD0, 0}})
        EXPECT_EQ(pcEngineOpcodes[r.opcode].access(), r.access) << std::hex << r.opcode;
    // Every mode word must fit in its low ten bits, in both tables.
    for (const OpcodeEntry* table : {pcEngineOpcodes, famicomOpcodes})
        for (int i = 0; i < 256; ++i) EXPECT_EQ(table[i].mode & ~0x3FFu, 0u) << std::hex << i;
}

// Counts the records before the one with a null name, which ends the table and is not counted
// itself. The checks are EXPECTs, so the count is returned even if the end record is wrong.
int recordCount(const RegisterRange* table) {
    int n = 0;
    while (table[n].name) ++n;
    // The end record has low above high, an empty range that no address can fall into.
    EXPECT_EQ(table[n].low, 0xFFFF);
    EXPECT_EQ(table[n].high, 0);
    EXPECT_EQ(table[n].access, 0u);
    return n;
}

TEST(RomdisRegisterTables, RecordCounts) {
    EXPECT_EQ(recordCount(pcEngineConsoleTable), 16);
    EXPECT_EQ(recordCount(famicomConsoleTable), 34);
    EXPECT_EQ(recordCount(genericBankTable), 1);
    struct Row { int mapper; int records; };
    // Rows stand in the same order as mapperTables, since the loop below pairs them by index; a
    // new mapper needs its row at the matching place.
    const Row rows[] = {{1, 4},   {2, 1},   {3, 1},   {4, 8},   {5, 42},  {7, 1},   {8, 1},   {9, 5},
                        {10, 6},  {15, 4},  {16, 42}, {18, 28}, {19, 19}, {20, 22}, {21, 21}, {22, 11},
                        {23, 32}, {24, 23}, {25, 32}, {32, 11}, {33, 11}, {66, 1},  {68, 8},  {69, 4},
                        {75, 5},  {78, 1},  {85, 17}, {89, 1},  {184, 1}, {255, 8}};
    // This has to be an ASSERT: with unequal lengths the loop could read past the end of
    // mapperTables.
    ASSERT_EQ(std::size(rows), std::size(mapperTables));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(mapperTables[i].number, rows[i].mapper);
        // The table is fetched through registerTables rather than mapperTables[i], so the lookup
        // by number is tested along with the count.
        EXPECT_EQ(recordCount(registerTables(rows[i].mapper)), rows[i].records) << rows[i].mapper;
    }
}

TEST(RomdisRegisterTables, OtherNumbersUseGenericBanks) {
    std::set<int> own;
    for (const MapperTable& m : mapperTables) own.insert(m.number);
    for (int k = 0; k < 256; ++k) {
        if (!own.count(k)) {
            // Pointers are compared, so a copy of the generic table with equal contents would
            // fail.
            EXPECT_EQ(registerTables(k), genericBankTable) << k;
        }
    }
}

TEST(RomdisRegisterTables, ConsoleTableFollowsMode) {
    // The console table is chosen from the global cpuMode at the time of the call, so the mode has
    // to be set before each lookup. The test leaves it at PCEngine.
    cpuMode = CpuMode::Famicom;
    EXPECT_EQ(registerTables(consoleTableIndex), famicomConsoleTable);
    cpuMode = CpuMode::PCEngine;
    EXPECT_EQ(registerTables(consoleTableIndex), pcEngineConsoleTable);
}

TEST(RomdisRegisterTables, RangesAreOrderedAndAccessIsReadWriteOrWrite) {
    std::vector<const RegisterRange*> tables = {pcEngineConsoleTable, famicomConsoleTable, genericBankTable};
    for (const MapperTable& m : mapperTables) tables.push_back(m.table);
    for (const RegisterRange* t : tables)
        for (const RegisterRange* r = t; r->name; ++r) {
            // A range of one address has low equal to high, hence LE. The loop stops at the null
            // name, so the end record, which breaks this rule, is never checked.
            EXPECT_LE(r->low, r->high) << r->name;
            EXPECT_TRUE(r->access == ReadWrite || r->access == WriteOnly) << r->name;
        }
}

// Each register of mapper 16 answers at $6000 + n, $7FF0 + n and $8000 + n.
TEST(RomdisRegisterTables, Mapper16RegistersAtThreeAddresses) {
    const RegisterRange* table = registerTables(16);
    struct Row { int address; const char* name; };
    for (const Row& r : {Row{0x6000, "Bandai P$0000 1K BnkSlct"}, Row{0x7FF0, "Bandai P$0000 1K BnkSlct"},
                         Row{0x8000, "Bandai P$0000 1K BnkSlct"}, Row{0x600D, "Bandai EPROM I/O ?"},
                         Row{0x7FFD, "Bandai EPROM I/O ?"}, Row{0x800D, "Bandai EPROM I/O ?"},
                         Row{0x7FF8, "Bandai $8000 16K BnkSlct"}, Row{0x8009, "Bandai MirrorSlct"}}) {
        const RegisterRange* found = nullptr;
        // Takes the first record that covers exactly this one address; a wider range containing it
        // does not count.
        for (const RegisterRange* x = table; x->name && !found; ++x)
            if (x->low == r.address && x->high == r.address && x->access == ReadWrite) found = x;
        // Stops the test before a null record is dereferenced below.
        ASSERT_TRUE(found) << std::hex << r.address;
        EXPECT_STREQ(found->name, r.name);
    }
}

TEST(RomdisScanHex, ReadsLikeSscanfHex) {
    struct Row { const char* text; bool ok; uint32_t value; };
    // Reading stops at the first character that is not a digit, so "12g4" gives 0x12, and "0x"
    // succeeds with 0 because its zero is already a digit. "-10" wraps to 2^32 - 16 = 0xFFFFFFF0.
    // Nine digits lose the top one: "123456789" leaves 0x23456789.
    for (const Row& r : {Row{"8000", true, 0x8000}, Row{"e000", true, 0xE000}, Row{"E000", true, 0xE000},
                         Row{"0x1f", true, 0x1F}, Row{"0X1F", true, 0x1F}, Row{" \t 12", true, 0x12},
                         Row{"+10", true, 0x10}, Row{"-10", true, 0xFFFFFFF0}, Row{"12g4", true, 0x12},
                         Row{"0x", true, 0}, Row{"0xg", true, 0}, Row{"", false, 0}, Row{"xyz", false, 0},
                         Row{"-", false, 0}, Row{"x12", false, 0}, Row{"FFFFFFFF", true, 0xFFFFFFFF},
                         Row{"123456789", true, 0x23456789}}) {
        // Reset for each row, so a failed read is expected to end with 0 and not with the previous
        // row's value.
        uint32_t value = 0;
        EXPECT_EQ(scanHex(r.text, value), r.ok) << r.text;
        EXPECT_EQ(value, r.value) << r.text;
    }
}

}  // namespace
