// Cross-check of data directives against an independent Z80 assembler:
// the bytes that quorel's object file loads must be the bytes of the other
// assembler's binary for the same data.
#include "kit_harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

const char* const pasmo = "/usr/bin/pasmo";

// The memory image that the T records of an object file load, from address
// 0 to the last byte; gaps are zero.
std::string loadImage(const std::string& object) {
    std::string image;
    std::istringstream lines(object);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] != 'T') continue;
        std::istringstream fields(line.substr(1));
        std::vector<int> bytes;
        std::string hex;
        while (fields >> hex) bytes.push_back(std::stoi(hex, nullptr, 16));
        if (bytes.size() < 2) continue;
        size_t addr = static_cast<size_t>(bytes[0] | bytes[1] << 8);
        for (size_t i = 2; i < bytes.size(); ++i) {
            if (image.size() <= addr) image.resize(addr + 1, '\0');
            image[addr++] = static_cast<char>(bytes[i]);
        }
    }
    return image;
}

struct Program {
    std::string ours;    // quorel source
    std::string theirs;  // the same data for the other assembler
};

// Data of every kind with values that both assemblers read the same way.
Program randomData(uint32_t seed) {
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    Program p;
    for (int row = 0; row < 400; ++row) {
        switch (next(5)) {
        case 0: {
            std::string list;
            for (uint32_t i = 0, n = 1 + next(8); i < n; ++i) list += (i ? ", " : "") + std::to_string(next(256));
            p.ours += "\t.db " + list + "\n";
            p.theirs += "\tdb " + list + "\n";
            break;
        }
        case 1: {
            std::string list;
            for (uint32_t i = 0, n = 1 + next(5); i < n; ++i) list += (i ? ", " : "") + std::to_string(next(65536));
            p.ours += "\t.dw " + list + "\n";
            p.theirs += "\tdw " + list + "\n";
            break;
        }
        case 2: {
            uint32_t a = next(100), b = next(100), c = 1 + next(20);
            std::string e = "(" + std::to_string(a) + " + " + std::to_string(b) + ") * " + std::to_string(c) + " / 7";
            p.ours += "\t.dw " + e + "\n";
            p.theirs += "\tdw " + e + "\n";
            break;
        }
        case 3: {
            std::string text;
            for (uint32_t i = 0, n = 1 + next(20); i < n; ++i) {
                char c = static_cast<char>(' ' + next(95));
                if (c == '"' || c == '\\' || c == ';') c = '.';
                text += c;
            }
            p.ours += "\t.ascii \"" + text + "\"\n";
            p.theirs += "\tdb \"" + text + "\"\n";
            break;
        }
        default: {
            std::string n = std::to_string(next(16));
            p.ours += "\t.blkb " + n + "\n\t.db 1\n";
            p.theirs += "\tds " + n + "\n\tdb 1\n";
            break;
        }
        }
    }
    return p;
}

TEST(QuorelPasmoCrossCheck, DataDirectives) {
    if (access(pasmo, X_OK) != 0) GTEST_SKIP() << "no " << pasmo;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        Program p = randomData(seed);

        kit::Run ours;
        ours.args = {"-ox", "d"};
        ours.files = {{"d.asm", p.ours}};
        kit::Result r = kit::runProgram("quorel", ours);
        ASSERT_EQ(r.status, 0) << r.err;

        kit::Run theirs;
        theirs.args = {"d.asm", "d.bin"};
        theirs.files = {{"d.asm", p.theirs}};
        kit::Result t = kit::runProgram(pasmo, theirs);
        ASSERT_EQ(t.status, 0) << t.err;

        EXPECT_GT(t.written["d.bin"].size(), 1000u);
        EXPECT_EQ(loadImage(r.written["d.o"]), t.written["d.bin"]) << "seed " << seed;
    }
}

}  // namespace
