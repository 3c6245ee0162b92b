// Broken and hostile sources: the assembler reports errors and ends with
// status 0 or 2, and every output it writes stays well formed.
#include "front_support.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Deterministic bytes; `printable` keeps them to the characters of source text.
std::string noise(size_t size, uint32_t seed, bool printable) {
    std::string s(size, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        uint32_t v = seed >> 16;
        c = static_cast<char>(printable ? (v % 8 == 0 ? '\n' : 32 + v % 95) : v & 0xFF);
    }
    return s;
}

// Statements cut and joined at random points of real directives.
std::string shuffled(uint32_t seed) {
    static const char* const pieces[] = {
        ".db ", ".dw ", ".ascii \"", ".df ", ".if ", ".else", ".endif", ".area ", "(ABS", ".org ", ".blkb ",
        ".include \"", ".globl ", ".module ", "1$:", "lab:", "::", "=", "==", ". = ", "(", ")", ",", "<", ">",
        "<<", ">>", "-", "~", "'", "\"", "\\", "0x", "$$", "$%", "9", "65535", "300$", "lab", ".", "\n", " ", "\t",
        ";", "/", "%", "*", "0", ".radix ", "h", ".title ", ".page", ".even", ".odd", ".asciz /", ".ascis '",
    };
    std::string s;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        s += pieces[(seed >> 16) % (sizeof pieces / sizeof pieces[0])];
    }
    return s;
}

// Macro definitions, calls and blocks cut and joined at random, with the
// names of the macros that the pieces define.
std::string shuffledMacros(uint32_t seed) {
    static const char* const pieces[] = {
        ".macro m ", ".macro n a, ?b\n", ".endm\n", ".rept ", ".irp x, ", ".irpc c, ", ".mexit\n", "m", "n ",
        "a", "b:", "x", "c", "?", "^/", "/", ",", "'", "\"", "(", ")", ";", "\n", " ", "300", "2", ".db ",
        ".if ", ".endif\n", ".include \"h\"\n", "jr b\n", ".nomlist\n", ".mlist\n", ".rept 60000\n",
        ".endm\n", "\n.endm\n", "\nm\n", "\nn 1,,\n",
    };
    std::string s;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1103515245u + 12345u;
        s += pieces[(seed >> 16) % (sizeof pieces / sizeof pieces[0])];
    }
    return s;
}

void expectSurvives(const std::string& source) {
    kit::Run run;
    run.args = {"-los", "-x", "h"};
    run.files = {{"h.asm", source}};
    run.timeoutSeconds = 60;
    kit::Result r = kit::runProgram("quorel", run);
    EXPECT_FALSE(r.timedOut);
    EXPECT_TRUE(r.status == 0 || r.status == 2) << "status " << r.status << "\n" << r.err.substr(0, 2000);
    EXPECT_EQ(r.out, "\n");
    // Every report names the file, a line number and a known message.
    size_t start = 0;
    while (start < r.err.size()) {
        size_t end = r.err.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "unterminated report";
        std::string line = r.err.substr(start, end - start);
        EXPECT_EQ(line.rfind("h.asm:", 0), 0u) << line;
        EXPECT_NE(line.find(": Error: <"), std::string::npos) << line;
        start = end + 1;
    }
    EXPECT_EQ(r.written.count("h.o"), 1u);
    EXPECT_EQ(r.written.count("h.lst"), 1u);
    EXPECT_EQ(r.written.count("h.sym"), 1u);
}

TEST(QuorelHostile, RandomBytes) {
    for (uint32_t seed = 1; seed <= 3; ++seed) expectSurvives(noise(20000, seed, false));
}

TEST(QuorelHostile, RandomText) {
    for (uint32_t seed = 1; seed <= 3; ++seed) expectSurvives(noise(20000, seed, true));
}

TEST(QuorelHostile, ShuffledDirectives) {
    for (uint32_t seed = 1; seed <= 6; ++seed) expectSurvives(shuffled(seed));
}

TEST(QuorelHostile, ShuffledMacros) {
    for (uint32_t seed = 1; seed <= 4; ++seed) expectSurvives(shuffledMacros(seed));
}

TEST(QuorelHostile, ExtremeLines) {
    std::string s;
    s += "\t.dw " + std::string(60, '(') + "1" + std::string(60, ')') + "\n";
    s += "\t.dw " + std::string(120, '-') + "1\n";
    s += "\t.dw " + std::string(60, '<') + "lab\n";
    s += std::string(126, '9') + "$:\n";
    s += "\t.db " + std::string(120, '9') + "$\n";
    s += "\t.ascii \"" + std::string(110, 'a') + "\\\n";
    s += "\t.df " + std::string(120, '9') + "\n";
    s += "\t.df 1e999, 1e-999, .\n";
    s += "\t.blkw 0xFFFF\n\t.blkw 0xFFFF\n\t.blkw 0xFFFF\n";
    s += ". = . + 0xF000\n\t.dw .\n\t.dw .\n";
    s += "\t.include \".\"\n\t.include \"\"\n\t.include\n";
    s += "\t.area " + std::string(120, 'a') + " (ABS,ABS,ABS,ABS,ABS,ABS,ABS,ABS,ABS,ABS,ABS,ABS)\n";
    s += "\t.org 0xFFFF\n\t.db 1,2,3\n";
    s += "lab:\t.title " + std::string(120, 't') + "\n";
    s += std::string("\t.db 1\0 .db 2\n", 14);
    s += "\x80\x80\t.db 1\n";
    expectSurvives(s);
}

// A file that includes itself twenty times, six deep, would open some 67
// million include files a pass; the bound on include files opened in a
// pass ends it at once. Found by the fuzz target.
TEST(QuorelHostile, IncludesFanningOut) {
    std::string s;
    for (int i = 0; i < 20; ++i) s += "\t.include \"h\"\n";
    expectSurvives(s);
}

// Big reservations wrap the location counter instead of overflowing it.
TEST(QuorelHostile, ManyReservations) {
    std::string s;
    for (int i = 0; i < 40000; ++i) s += "\t.blkw 0xFFFF\n";
    expectSurvives(s);
}

TEST(QuorelHostile, ManyAreasAndLocals) {
    std::string s;
    for (int i = 0; i < 3000; ++i) s += "\t.area a" + std::to_string(i) + "\n300$:\t.db 44$, 45$\n";
    expectSurvives(s);
}

}  // namespace
