// Which instruction sets take each keyword: every instruction of the
// keyword table assembled once under each set, error "o" marking the lines
// that the set refuses.
#include "isa_support.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A line per keyword and the sets that take it: Z (Z80), R (R800),
// H (HD64180), G (Game Boy). On the Game Boy ldd and ldi are loads, whose
// missing operands give error "q" there, not "o".
struct Keyword {
    // Assembled as written after a tab, so it must stay a single source line: the test finds a
    // keyword's result by its line number.
    const char* line;
    // An empty string means that every set refuses the word.
    const char* sets;
};

// A new row can go anywhere, since the line numbers are counted from the table at run time. A set
// letter left out is a claim too: the test then demands error "o".
constexpr Keyword keywords[] = {
    {"ld a,b", "ZRHG"},     {"call 0", "ZRHG"},     {"jp 0", "ZRHG"},        {"jr .", "ZRHG"},
    {"djnz .", "ZRH"},      {"ret", "ZRHG"},        {"bit 0,b", "ZRHG"},     {"res 0,b", "ZRHG"},
    {"set 0,b", "ZRHG"},    {"inc b", "ZRHG"},      {"dec b", "ZRHG"},       {"add a,b", "ZRHG"},
    {"adc a,b", "ZRHG"},    {"sub b", "ZRHG"},      {"sbc a,b", "ZRHG"},     {"and b", "ZRHG"},
    {"cp b", "ZRHG"},       {"or b", "ZRHG"},       {"xor b", "ZRHG"},       {"ex de,hl", "ZRH"},
    {"push bc", "ZRHG"},    {"pop bc", "ZRHG"},     {"in a,(5)", "ZRH"},     {"out (5),a", "ZRH"},
    {"rl b", "ZRHG"},       {"rlc b", "ZRHG"},      {"rr b", "ZRHG"},        {"rrc b", "ZRHG"},
    {"sla b", "ZRHG"},      {"sra b", "ZRHG"},      {"sll b", "ZH"},         {"srl b", "ZRHG"},
    {"rst 0", "ZRHG"},      {"im 1", "ZRH"},        {"ccf", "ZRHG"},         {"cpl", "ZRHG"},
    {"daa", "ZRHG"},        {"di", "ZRHG"},         {"ei", "ZRHG"},          {"exx", "ZRH"},
    {"nop", "ZRHG"},        {"halt", "ZRHG"},       {"rla", "ZRHG"},         {"rlca", "ZRHG"},
    {"rra", "ZRHG"},        {"rrca", "ZRHG"},       {"scf", "ZRHG"},         {"cpd", "ZRH"},
    {"cpdr", "ZRH"},        {"cpi", "ZRH"},         {"cpir", "ZRH"},         {"ind", "ZRH"},
    {"indr", "ZRH"},        {"ini", "ZRH"},         {"inir", "ZRH"},         {"ldd", "ZRHG"},
    {"lddr", "ZRH"},        {"ldi", "ZRHG"},         {"ldir", "ZRH"},         {"neg", "ZRH"},
    {"otdr", "ZRH"},        {"otir", "ZRH"},        {"outd", "ZRH"},         {"outi", "ZRH"},
    {"reti", "ZRHG"},       {"retn", "ZRH"},        {"rld", "ZRH"},          {"rrd", "ZRH"},
    {"otdm", "H"},          {"otdmr", "H"},         {"otim", "H"},           {"otimr", "H"},
    {"slp", "H"},           {"in0 a,(5)", "H"},     {"out0 (5),a", "H"},     {"mlt bc", "H"},
    {"tst b", "H"},         {"tstio #1", "H"},      {"mulu a,b", "R"},       {"mulub a,b", "R"},
    {"muluw hl,bc", "R"},   {"lda hl,(sp)", "G"},   {"ldh a,(c)", "G"},      {"ldhl sp,#1", "G"},
    {"stop", "G"},          {"swap b", "ZRHG"},     {"CON", ""},             {"ABS", ""},
};

struct Set {
    char letter;
    const char* directive;
};

// The letters must be those used in Keyword::sets; a letter found in no row would make the test
// expect a refusal for every keyword.
constexpr Set sets[] = {{'Z', ".z80"}, {'R', ".r800"}, {'H', ".hd64"}, {'G', ".dmg"}};

// Assembles the whole table once per set, collects the line numbers that got error "o" and
// compares them with the table in both directions. Other error letters are passed over, which is
// why ldd without operands counts as taken on the Game Boy.
TEST(KindMatrix, EachSetTakesItsKeywords) {
    for (const Set& set : sets) {
        std::string source = "\t" + std::string(set.directive) + "\n";
        for (const Keyword& k : keywords) source += "\t" + std::string(k.line) + "\n";
        isa::Assembled a = isa::assemble(source);
        // Holds source line numbers; a line reported more than once counts once.
        std::set<int> refused;
        const std::string tag = ": Error: <o>";
        for (size_t at = a.result.err.find(tag); at != std::string::npos; at = a.result.err.find(tag, at + 1)) {
            // The line number stands between the tag and the colon before it. In a message such as
            // "t.asm:7: Error: <o>" the tag begins after the 7, the search backwards finds the
            // colon before it, and the text between is "7".
            size_t start = a.result.err.rfind(':', at - 1);
            refused.insert(std::stoi(a.result.err.substr(start + 1, at - start - 1)));
        }
        int line = 2;
        for (const Keyword& k : keywords) {
            bool takes = std::string(k.sets).find(set.letter) != std::string::npos;
            EXPECT_EQ(refused.count(line) == 0, takes) << set.directive << " " << k.line;
            ++line;
        }
    }
}

}  // namespace
