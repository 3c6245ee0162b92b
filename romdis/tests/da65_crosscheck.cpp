// Cross-check against the independent disassembler da65 (--cpu 6502 and
// --cpu huc6280): on our own example programs, assembled here with ca65,
// and on pseudo-random bytes, both must find the same instruction
// boundaries, mnemonics and operand values wherever both define the same
// thing.
//
// Deliberate differences (see deliberateDifferences below):
// - HuC6280 $54 and $D4: da65 decodes "csl" and "csh"; romdis lists them as
//   undefined one-byte data.
// - HuC6280 $1A and $3A: romdis says "ina" and "dea", da65 "inc a" and
//   "dec a", for the same one-byte instructions.
// - HuC6280 $7C: romdis prints "jmp $hhhh,x", da65 "jmp ($hhhh,x)".
// - The vector area at the top of the address space ($FFF6 up for the
//   PC-Engine, $FFFA up for the Famicom), where romdis lists data words:
//   lines from 6 bytes below it on are not compared.
// - da65 lists an instruction as data bytes where a label that it made
//   for a branch target falls inside it; both listings are then walked on
//   to the next common instruction boundary.
// - The end of the data: romdis decodes an instruction that starts in the
//   last bytes with the $FF guard bytes as its operand, da65 lists those
//   bytes as data; the last 6 bytes are not compared.
#include "kit_harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs a shell command; returns its standard output, or fails the test.
std::string shell(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return "";
    }
    std::string out;
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

// One listed line, reduced to what both tools say alike.
struct Insn {
    int size = 0;
    std::string mnemonic;
    std::string shape;           // operand with every number replaced by N
    std::vector<unsigned> values;
    uint8_t opcode = 0;
};

using Listing = std::map<unsigned, Insn>;

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// Splits an operand into its shape and its numbers: "$", upper-case
// hexadecimal numbers and (with labels) da65's labels "Lhhhh", "Lhhhh+n"
// and "Lhhhh-n" become the values, each leaving an N in the shape.
void splitOperand(const std::string& operand, bool labels, Insn& insn) {
    for (size_t i = 0; i < operand.size();) {
        const char c = operand[i];
        if (labels && c == 'L' && i + 4 < operand.size() && isHex(operand[i + 1])) {
            unsigned value = static_cast<unsigned>(std::stoul(operand.substr(i + 1, 4), nullptr, 16));
            i += 5;
            if (i < operand.size() && (operand[i] == '+' || operand[i] == '-')) {
                const char sign = operand[i++];
                size_t digits = 0;
                const unsigned offset = static_cast<unsigned>(std::stoul(operand.substr(i), &digits));
                i += digits;
                value = sign == '+' ? value + offset : value - offset;
            }
            insn.values.push_back(value & 0xFFFF);
            insn.shape += 'N';
        } else if (isHex(c)) {
            size_t end = i;
            while (end < operand.size() && isHex(operand[end])) ++end;
            insn.values.push_back(static_cast<unsigned>(std::stoul(operand.substr(i, end - i), nullptr, 16)));
            insn.shape += 'N';
            i = end;
        } else {
            if (c != '$') insn.shape += c;
            ++i;
        }
    }
}

// Reads the " hh hh ..." byte list at `i`; returns the number of bytes and
// the first of them.
int readBytes(const std::string& s, size_t& i, uint8_t& first) {
    int n = 0;
    while (i + 2 < s.size() && s[i] == ' ' && isHex(s[i + 1]) && isHex(s[i + 2]) &&
           (i + 3 == s.size() || !isHex(s[i + 3]))) {
        if (n++ == 0) first = static_cast<uint8_t>(std::stoul(s.substr(i + 1, 2), nullptr, 16));
        i += 3;
    }
    return n;
}

bool readAddress(const std::string& s, size_t i, unsigned& address) {
    if (i + 4 > s.size()) return false;
    for (size_t k = i; k < i + 4; ++k)
        if (!isHex(s[k])) return false;
    address = static_cast<unsigned>(std::stoul(s.substr(i, 4), nullptr, 16));
    return true;
}

// Lines "AAAA : hh hh\t\tmnemonic\toperand\t\t;comment".
Listing parseRomdis(const std::string& text) {
    Listing listing;
    std::istringstream in(text);
    for (std::string s; std::getline(in, s);) {
        unsigned address = 0;
        if (!readAddress(s, 0, address) || s.compare(4, 2, " :") != 0) continue;
        Insn insn;
        size_t i = 6;
        insn.size = readBytes(s, i, insn.opcode);
        if (insn.size == 0 || s.compare(i, 2, "\t\t") != 0) continue;
        const size_t tab = s.find('\t', i + 2), semicolon = s.find(';', i + 2);
        insn.mnemonic = s.substr(i + 2, tab - (i + 2));
        std::string operand = s.substr(tab + 1, semicolon - (tab + 1));
        std::erase(operand, '\t');
        if (insn.mnemonic == "db") {
            insn.mnemonic = ".byte";
            operand.erase(0, 1);  // the "#"
        }
        splitOperand(operand, false, insn);
        listing[address] = insn;
    }
    return listing;
}

// Lines "[label:] mnemonic operand ; AAAA hh hh   text", as --comments 4
// writes them.
Listing parseDa65(const std::string& text) {
    Listing listing;
    std::istringstream in(text);
    for (std::string s; std::getline(in, s);) {
        const size_t semicolon = s.find(';');
        if (semicolon == std::string::npos || semicolon == 0) continue;
        size_t i = s.find_first_not_of(' ', semicolon + 1);
        unsigned address = 0;
        if (i == std::string::npos || !readAddress(s, i, address)) continue;
        i += 4;
        Insn insn;
        insn.size = readBytes(s, i, insn.opcode);
        if (insn.size == 0) continue;
        std::string code = s.substr(0, semicolon);
        if (!code.empty() && code[0] != ' ') code.erase(0, code.find(':') + 1);  // a label
        std::istringstream words(code);
        words >> insn.mnemonic;
        std::string operand, word;
        while (words >> word) operand += word;
        for (const char* prefix : {"a:", "z:"})
            if (operand.starts_with(prefix)) operand.erase(0, 2);
        splitOperand(operand, true, insn);
        listing[address] = insn;
    }
    return listing;
}

struct Difference {
    bool pcEngine;
    uint8_t opcode;
    const char* romdis;  // mnemonic and shape as each tool prints them
    const char* da65;
};

constexpr Difference deliberateDifferences[] = {
    {true, 0x54, ".byte N", "csl "},
    {true, 0xD4, ".byte N", "csh "},
    {true, 0x1A, "ina ", "inc a"},
    {true, 0x3A, "dea ", "dec a"},
    {true, 0x7C, "jmp N,x", "jmp (N,x)"},
};

std::string describe(const Insn& i) { return i.mnemonic + " " + i.shape; }

// Compares the two listings of an image loaded at `start`; adds the opcodes
// compared to `seen`.
void compare(std::set<int>& seen, const std::string& image, unsigned start, bool pcEngine, const std::vector<std::string>& romdisOptions) {
    kit::TempDir dir;
    kit::writeFile(dir.file("image.bin"), image);
    kit::Run run;
    run.args = {"image.bin"};
    run.args.insert(run.args.end(), romdisOptions.begin(), romdisOptions.end());
    run.files = {{"image.bin", image}};
    const kit::Result ours = kit::runProgram("romdis", run);
    ASSERT_EQ(ours.status, 0);
    char startText[16];
    std::snprintf(startText, sizeof startText, "0x%04X", start);
    const std::string theirs = shell(std::string("da65 --cpu ") + (pcEngine ? "huc6280" : "6502") + " --start-addr " +
                                     startText + " --comments 4 '" + dir.file("image.bin") + "'");
    const Listing a = parseRomdis(ours.out), b = parseDa65(theirs);
    ASSERT_GT(a.size(), image.size() / 4);

    const unsigned vectorArea = pcEngine ? 0xFFF6 : 0xFFFA;
    const unsigned limit = std::min<unsigned>(vectorArea, start + static_cast<unsigned>(image.size())) - 6;
    int compared = 0, lines = 0, detours = 0;
    for (unsigned address = start; address < limit;) {
        const auto x = a.find(address), y = b.find(address);
        ASSERT_TRUE(x != a.end() && y != b.end()) << "instruction boundary at " << std::hex << address;
        const Insn& r = x->second;
        const Insn& d = y->second;
        ++lines;
        if (r.size != d.size && d.mnemonic == ".byte") {
            // da65 lists the bytes of an instruction as data where one of
            // its own labels falls inside it; walk both listings on to the
            // next address where both begin a line.
            ++detours;
            unsigned ours = address + unsigned(r.size), theirs = address + unsigned(d.size);
            while (ours != theirs && std::min(ours, theirs) < limit) {
                const Listing& l = ours < theirs ? a : b;
                unsigned& at = ours < theirs ? ours : theirs;
                const auto next = l.find(at);
                ASSERT_TRUE(next != l.end()) << "instruction boundary at " << std::hex << at;
                at += unsigned(next->second.size);
            }
            address = std::min(ours, theirs);
            continue;
        }
        address += unsigned(r.size);
        ++compared;
        seen.insert(r.opcode);
        bool deliberate = false;
        for (const Difference& diff : deliberateDifferences)
            if (diff.pcEngine == pcEngine && diff.opcode == r.opcode) {
                EXPECT_EQ(describe(r), diff.romdis) << std::hex << address;
                EXPECT_EQ(describe(d), diff.da65) << std::hex << address;
                deliberate = true;
            }
        if (deliberate) continue;
        EXPECT_EQ(r.size, d.size) << std::hex << address;
        EXPECT_EQ(describe(r), describe(d)) << std::hex << address;
        EXPECT_EQ(r.values, d.values) << std::hex << address << " " << describe(r);
    }
    // The detours must stay rare, or the comparison would say little.
    EXPECT_LT(detours * 10, lines) << detours << " of " << lines;
    EXPECT_GT(compared, 0);
}

std::string pseudoRandomBytes(size_t size, uint32_t seed) {
    std::string s(size, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return s;
}

// The example programs, assembled afresh, must match the shipped images.
std::string assembled(const std::string& name) {
    kit::TempDir dir;
    const std::string source = kit::sourcePath("examples/romdis/" + name);
    shell("ca65 -o '" + dir.file("rom.o") + "' '" + source + ".s' && ld65 -C '" + source + ".cfg' -o '" +
          dir.file("rom.bin") + "' '" + dir.file("rom.o") + "'");
    const std::string image = kit::readFile(dir.file("rom.bin"));
    EXPECT_EQ(image, kit::readFile(source + ".bin")) << name << ".bin is not what " << name << ".s makes";
    return image;
}

TEST(RomdisDa65CrossCheck, FamicomExampleProgram) {
    std::set<int> seen;
    compare(seen, assembled("famicom"), 0xC000, false, {"-m", "-m4"});
}

TEST(RomdisDa65CrossCheck, PcEngineExampleProgram) {
    std::set<int> seen;
    compare(seen, assembled("pcengine"), 0xE000, true, {});
}

// Enough bytes that every opcode begins an instruction somewhere.
TEST(RomdisDa65CrossCheck, PseudoRandomBytes) {
    for (bool pcEngine : {false, true}) {
        std::set<int> seen;
        for (uint32_t seed : {1u, 2u, 3u}) {
            std::vector<std::string> options = {"-s8000"};
            if (!pcEngine) options.push_back("-m");
            compare(seen, pseudoRandomBytes(0x4000, seed), 0x8000, pcEngine, options);
        }
        EXPECT_EQ(seen.size(), 256u) << (pcEngine ? "huc6280" : "6502");
    }
}

}  // namespace
