// The template tables against the texts they must hold, and the shape every
// template must have for the decoder to fill it in.
#include "mnemonics.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The table is a reference because EveryTemplateIsWellFormed recognises the index pages by the
// table's address, which a copy would change.
struct Page {
    const char* name;
    const TemplateTable& table;
};

const Page pages[] = {{"plain", Mnemonics},
                      {"CB", MnemonicsCB},
                      {"ED", MnemonicsED},
                      {"DD/FD", MnemonicsXX},
                      {"DD/FD CB", MnemonicsXCB}};

struct Entry {
    const TemplateTable& table;
    int opcode;
    const char* text;
};

// Samples the entries that follow the opcode's bit fields, along with their exceptions. In 0x9A,
// binary 10 011 010, operation 3 is SBC and register 2 is D; 0x76 would be a load from (HL) to
// (HL) by the same rule, but is HALT.
TEST(ZlisterTables, RuleBuiltEntriesReadAsWritten) {
    const Entry entries[] = {
        {Mnemonics, 0x40, "LD B,B"},        {Mnemonics, 0x41, "LD B,C"},       {Mnemonics, 0x70, "LD (HL),B"},
        {Mnemonics, 0x76, "HALT"},          {Mnemonics, 0x7E, "LD A,(HL)"},    {Mnemonics, 0x7F, "LD A,A"},
        {Mnemonics, 0x80, "ADD B"},         {Mnemonics, 0x86, "ADD (HL)"},     {Mnemonics, 0x9A, "SBC D"},
        {Mnemonics, 0xB5, "OR L"},          {Mnemonics, 0xBF, "CP A"},         {Mnemonics, 0x08, "EX AF,AF'"},
        {Mnemonics, 0xD3, "OUT (_),A"},     {Mnemonics, 0xDB, "IN A,(_)"},     {Mnemonics, 0xFF, "RST 0x38"},
        {MnemonicsCB, 0x00, "RLC B"},       {MnemonicsCB, 0x36, "SLL (HL)"},   {MnemonicsCB, 0x3F, "SRL A"},
        {MnemonicsCB, 0x46, "BIT 0,(HL)"},  {MnemonicsCB, 0x7D, "BIT 7,L"},    {MnemonicsCB, 0x91, "RES 2,C"},
        {MnemonicsCB, 0xFF, "SET 7,A"},     {MnemonicsXCB, 0x06, "RLC ^(I%)"}, {MnemonicsXCB, 0xFE, "SET 7,^(I%)"},
        {MnemonicsXCB, 0x00, "RLC B"},      {MnemonicsXCB, 0x40, "BIT 0,B"},   {MnemonicsXCB, 0x11, "RL C"},
        {MnemonicsXCB, 0x8E, "RES 1,^(I%)"}, {MnemonicsED, 0x00, ".DB 0xED,0x00"}, {MnemonicsED, 0x4C, ".DB 0xED,0x4C"},
        {MnemonicsED, 0x4E, ".DB 0xED,0x4E"}, {MnemonicsED, 0x71, ".DB 0xED,0x71"}, {MnemonicsED, 0xFF, ".DB 0xED,0xFF"},
        {MnemonicsED, 0xA4, ".DB 0xED,0xA4"}, {MnemonicsED, 0x70, "IN F,(C)"},  {MnemonicsED, 0x43, "LD (~),BC"},
        {MnemonicsED, 0x7B, "LD SP,(~)"},   {MnemonicsED, 0xBB, "OTDR"},       {MnemonicsXX, 0x44, "LD B,I%H"},
        {MnemonicsXX, 0x65, "LD I%H,I%L"},  {MnemonicsXX, 0x66, "LD H,^(I%)"}, {MnemonicsXX, 0x6F, "LD I%L,A"},
        {MnemonicsXX, 0x74, "LD ^(I%),H"},  {MnemonicsXX, 0x86, "ADD ^(I%)"},  {MnemonicsXX, 0xBD, "CP I%L"},
        {MnemonicsXX, 0x6C, "LD I%L,I%H"},  {MnemonicsXX, 0x84, "ADD I%H"},    {MnemonicsXX, 0x9E, "SBC ^(I%)"},
    };
    for (const Entry& e : entries) EXPECT_STREQ(e.table[e.opcode].text, e.text) << "opcode " << e.opcode;
}

// Outside the rule-built rows 0x40 to 0xBF, the DD/FD page written out whole.
TEST(ZlisterTables, IndexPageOutsideTheRegisterRows) {
    // Keep this in ascending opcode order and outside 0x40 to 0xBF: the loop below walks it once,
    // and an entry out of place would never be reached, blocking those after it.
    const std::pair<int, const char*> expected[] = {
        {0x09, "ADD I%,BC"}, {0x19, "ADD I%,DE"}, {0x21, "LD I%,#"},   {0x22, "LD (~),I%"},   {0x23, "INC I%"},
        {0x24, "INC I%H"},   {0x25, "DEC I%H"},   {0x26, "LD I%H,*"},  {0x29, "ADD I%,I%"},   {0x2A, "LD I%,(~)"},
        {0x2B, "DEC I%"},    {0x2C, "INC I%L"},   {0x2D, "DEC I%L"},   {0x2E, "LD I%L,*"},    {0x34, "INC ^(I%)"},
        {0x35, "DEC ^(I%)"}, {0x36, "LD ^(I%),*"}, {0x39, "ADD I%,SP"}, {0xCB, "PFX-CB"},     {0xE1, "POP I%"},
        {0xE3, "EX (SP),I%"}, {0xE5, "PUSH I%"},  {0xE9, "JP (I%)"},   {0xEB, "EX DE,I%"},    {0xED, "PFX-ED"},
        {0xF9, "LD SP,I%"},
    };
    size_t next = 0;
    for (int op = 0; op < 256; ++op) {
        if (op >= 0x40 && op < 0xC0) continue;
        // The size test comes first so that opcodes after 0xF9, the last entry, do not read past
        // the array. The increment inside EXPECT_STREQ is sound because the macro evaluates its
        // arguments once.
        if (next < std::size(expected) && expected[next].first == op)
            EXPECT_STREQ(MnemonicsXX[op].text, expected[next++].second) << "opcode " << op;
        else
            EXPECT_FALSE(MnemonicsXX[op].present()) << "opcode " << op << " reads " << MnemonicsXX[op].text;
    }
}

// In the register rows an index entry exists exactly where H, L or (HL) is used.
TEST(ZlisterTables, IndexPageRegisterRowsAndCount) {
    int present = 0;
    for (int op = 0; op < 256; ++op) present += MnemonicsXX[op].present();
    // The other test's list gives 26. Loads give 64 - 5 * 5 = 39, as five of eight sources and
    // five of eight targets avoid H, L and (HL); arithmetic gives 8 * 3 = 24. The sum is 89.
    EXPECT_EQ(present, 89);
    for (int op = 0x40; op < 0xC0; ++op) {
        const int source = op & 7, target = (op >> 3) & 7;
        // Codes 4, 5 and 6 are H, L and (HL). From 0x80 on, bits 3 to 5 select the operation
        // instead of a target: 0xA0 has 4 there but is AND B, which uses no index register, hence
        // the op < 0x80 condition.
        const bool usesHL = (source >= 4 && source <= 6) || (op < 0x80 && target >= 4 && target <= 6);
        EXPECT_EQ(MnemonicsXX[op].present(), usesHL) << "opcode " << op;
    }
    // Both fields of 0x76 are 6, so the loop above expects an entry, but its text carries no index
    // letter.
    EXPECT_STREQ(MnemonicsXX[0x76].text, "HALT");
}

// Every page but DD/FD has all 256 entries; each template has at most one
// operand placeholder, a relative branch ends the text, a displacement is
// always followed by the index register, the index letter appears only on
// the index pages, and all letters are upper case but the x of 0x.
TEST(ZlisterTables, EveryTemplateIsWellFormed) {
    for (const Page& page : pages) {
        // Compares addresses, not contents, to find the two pages whose templates may name an
        // index register.
        const bool indexed = &page.table == &MnemonicsXX || &page.table == &MnemonicsXCB;
        for (int op = 0; op < 256; ++op) {
            const std::string_view text = page.table[op].text;
            // Gaps are allowed on the DD/FD page alone; elsewhere an empty text fails the check
            // below.
            if (&page.table == &MnemonicsXX && text.empty()) continue;
            SCOPED_TRACE(std::string(page.name) + " opcode " + std::to_string(op) + " \"" + std::string(text) + '"');
            EXPECT_FALSE(text.empty());
            int operands = 0;
            // The displacement and index letter are left out of this count, since they may
            // accompany an operand: "LD ^(I%),*" counts one.
            for (char c : text) operands += std::string_view("*_@#~$").find(c) != std::string_view::npos;
            EXPECT_LE(operands, 1);
            const size_t branch = text.find('@');
            if (branch != std::string_view::npos) {
                // The decoder puts the target comment in place of the @, so any text after it
                // would end up behind the semicolon.
                EXPECT_EQ(branch, text.size() - 1);
            }
            const size_t displacement = text.find('^');
            if (displacement != std::string_view::npos) {
                // substr stops at the end of the text, so a displacement with too little after it
                // simply fails the comparison.
                EXPECT_EQ(text.substr(displacement, 5), "^(I%)");
            }
            if (!indexed) {
                EXPECT_EQ(text.find('%'), std::string_view::npos);
            }
            for (size_t i = 0; i < text.size(); ++i) {
                // Accepts the x in "RST 0x38"; the i > 0 test keeps the look back inside the text.
                const bool hexPrefix = text[i] == 'x' && i > 0 && text[i - 1] == '0';
                EXPECT_FALSE(text[i] >= 'a' && text[i] <= 'z' && !hexPrefix);
            }
        }
    }
}

}  // namespace
