// The assembler's constant tables: character classes, the case fold, the
// keyword table, the message table and the usage text.
#include "quorel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Compares the constant tables declared in quorel.h with values spelled out here, one test for
// each table or group of related facts. The tests assemble nothing and share no state, so their
// order does not matter. Where a later step would index or dereference on the strength of an
// earlier check, that check is an ASSERT and ends the test; the others are EXPECT, so one run
// reports as many differences as it can.
TEST(QuorelTables, CharacterClasses) {
    struct Row {
        const char* chars;
        uint8_t bits;
    };
    const Row rows[] = {
        {"ABCDEF", CT_LETTER | CT_HEX},
        {"GHIJKLMNOPQRSTUVWXYZghijklmnopqrstuvwxyz$._", CT_LETTER},
        {"abcdef", CT_LETTER | CT_HEX},
        {"01", CT_DIGIT | CT_BIN | CT_OCT | CT_DEC | CT_HEX},
        {"234567", CT_DIGIT | CT_OCT | CT_DEC | CT_HEX},
        {"89", CT_DIGIT | CT_DEC | CT_HEX},
        {"%&*+-/<>^|", CT_OPERATOR},
        {" \t\n\r!\"#'(),:;=?@[\\]`{}~", 0},
    };
    // Marks what the rows cover, so that the second loop can require class 0 for the remaining
    // codes, such as most control characters and the zero byte, which a C string cannot list.
    bool listed[128] = {};
    for (const Row& row : rows) {
        for (const char* p = row.chars; *p; ++p) {
            EXPECT_EQ(ctype[static_cast<unsigned char>(*p)], row.bits) << "character " << int(*p);
            listed[static_cast<unsigned char>(*p)] = true;
        }
    }
    for (int c = 0; c < 128; ++c)
        if (!listed[c]) {
            EXPECT_EQ(ctype[c], 0) << "character " << c;
        }
}

TEST(QuorelTables, CaseFoldLowersLettersOnly) {
    for (int c = 0; c < 128; ++c) {
        // Upper and lower case lie 32 apart in ASCII: "A" is 65 and must fold to 97. Digits and
        // punctuation must map to themselves.
        int expected = c >= 'A' && c <= 'Z' ? c + 32 : c;
        EXPECT_EQ(ccase[c], expected) << "character " << c;
    }
}

TEST(QuorelTables, KeywordTable) {
    // The loops below index the table up to NMNE, and the fixed positions assume this very size.
    ASSERT_EQ(NMNE, 130);
    // The end mark belongs on the last row alone.
    for (int i = 0; i < NMNE - 1; ++i) EXPECT_EQ(mnetab[i].flags, 0) << mnetab[i].name;
    EXPECT_STREQ(mnetab[NMNE - 1].name, "swap");
    EXPECT_EQ(mnetab[NMNE - 1].flags, TABLE_END);

    const char* const directives[] = {"CON", "OVR", "REL", "ABS", "NOPAG", "PAG", ".byte", ".db", ".word", ".dw",
                                      ".df", ".ascii", ".asciz", ".blkb", ".ds", ".blkw", ".page", ".title", ".sbttl",
                                      ".globl", ".area", ".even", ".odd", ".if", ".else", ".endif", ".include",
                                      ".radix", ".org", ".module", ".ascis", ".macro", ".endm", ".rept", ".irp",
                                      ".irpc", ".mexit", ".mlist", ".nomlist"};
    // Position matters here: rows 0 to 38 hold the area options and directives in this order. A
    // new directive moves the bounds 39 used below as well.
    for (int i = 0; i < 39; ++i) {
        EXPECT_STREQ(mnetab[i].name, directives[i]);
        EXPECT_LT(mnetab[i].type, 48) << directives[i];
    }
    // Type 48 is the border: from .z80 at row 39 onwards the rows select an instruction set or
    // name an instruction.
    for (int i = 39; i < NMNE; ++i) EXPECT_GE(mnetab[i].type, 48) << mnetab[i].name;
    EXPECT_STREQ(mnetab[39].name, ".z80");

    struct Entry {
        const char* name;
        uint8_t type;
        int32_t value;
    };
    const Entry entries[] = {
        {"ABS", DIR_AREAOPT, 12}, {"OVR", DIR_AREAOPT, 4}, {"PAG", DIR_AREAOPT, 16}, {"CON", DIR_AREAOPT, 0},
        {".blkb", DIR_BLOCK, 1},  {".ds", DIR_BLOCK, 1},   {".blkw", DIR_BLOCK, 2},  {".df", DIR_DF, 0},
        {".ascis", DIR_ASCIS, 0}, {"ld", INS_LD, 0x40},    {"swap", INS_ROT, 0x30},  {"sll", INS_SLL, 0x30},
        {".r800", INS_SETR800, 0}, {"mulub", INS_MULU, 0xC1},
    };
    for (const Entry& e : entries) {
        const mne* found = nullptr;
        for (int i = 0; i < NMNE; ++i)
            if (std::strcmp(mnetab[i].name, e.name) == 0) found = &mnetab[i];
        // Stops before found is dereferenced if the name is not in the table.
        ASSERT_NE(found, nullptr) << e.name;
        EXPECT_EQ(found->type, e.type) << e.name;
        EXPECT_EQ(found->value, e.value) << e.name;
    }
}

// The keyword index packs a keyword into one word: every keyword has one
// to eight characters of names, and no two are alike but for case.
TEST(QuorelTables, KeywordsFitOneWord) {
    auto folded = [](const char* name) {
        std::string s;
        // Clearing bit 7 keeps the index within the 128 entries of the fold table.
        for (const char* p = name; *p; ++p) s += ccase[static_cast<unsigned char>(*p) & 0x7F];
        return s;
    };
    for (int i = 0; i < NMNE; ++i) {
        const std::string name = mnetab[i].name;
        EXPECT_GE(name.size(), 1u);
        EXPECT_LE(name.size(), 8u) << name;
        // The letter class includes the dot, so directive names such as ".db" pass.
        for (char c : name) EXPECT_NE(ctype[static_cast<unsigned char>(c)] & (CT_LETTER | CT_DIGIT), 0) << name;
        // Comparing with earlier rows covers each pair once. Two names that fold alike would be
        // the same keyword to a reader that ignores case.
        for (int j = 0; j < i; ++j) EXPECT_NE(folded(mnetab[j].name), folded(mnetab[i].name)) << name;
    }
}

TEST(QuorelTables, MessagesInLetterOrder) {
    const std::string letters = ".abdimnopqruxz";
    int n = 0;
    for (const char* const* m = errors; *m; ++m, ++n) {
        // Guards letters[n] below if the table has more messages than letters.
        ASSERT_LT(n, static_cast<int>(letters.size()));
        EXPECT_EQ((*m)[0], '<');
        EXPECT_EQ((*m)[1], letters[n]);
        EXPECT_EQ((*m)[2], '>');
    }
    // Catches a table that ends early, which the loop alone would accept.
    EXPECT_EQ(n, static_cast<int>(letters.size()));
}

TEST(QuorelTables, PredefinedSymbolsAndArea) {
    EXPECT_STREQ(presym[0].name, ".");
    // dot must be the first entry of presym itself, not a copy with the same name.
    EXPECT_EQ(&dot, &presym[0]);
    EXPECT_STREQ(abssym.name, ".__.ABS.");
    EXPECT_EQ(abssym.flags, SYM_GLOBAL | SYM_ASSIGNED | TABLE_END);
    EXPECT_EQ(abssym.area, nullptr);
    EXPECT_STREQ(codearea.name, "_CODE");
    EXPECT_EQ(codearea.number, 0);
    // Counts up to the null pointer that ends the usage text.
    int lines = 0;
    while (usetxt[lines]) ++lines;
    EXPECT_EQ(lines, 15);
}

}  // namespace
