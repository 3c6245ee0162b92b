// Cross-check against z80dasm (undocumented instructions listed as such):
// every opcode of every page, with two sets of operand bytes (positive and
// negative displacements and offsets), must agree on its length and its
// numbers (branches by their offsets), except where a difference below is
// deliberate. z80dasm lists a prefix and the bytes after it that make no
// instruction as data of its own length, so data is not compared by length.
#include "crosscheck.h"
#include "kit_harness.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace crosscheck;

namespace {

const char* const z80dasm = "/usr/bin/z80dasm";

// Our own choices, and the long forms of LD (nn),HL and LD HL,(nn), which
// z80dasm does not decode.
std::vector<Difference> differences() {
    std::vector<Difference> all = ourChoices;
    all.push_back({ED, 0x63, 0x63, false, "ED 63 is LD (nn),HL, four bytes; z80dasm lists ED alone as data"});
    all.push_back({ED, 0x6B, 0x6B, false, "ED 6B is LD HL,(nn), four bytes; z80dasm lists ED alone as data"});
    return all;
}

// Where the address of a line begins: the first "\t;" followed by four hex
// digits and a tab (the characters column may hold a semicolon too).
size_t addressColumn(const std::string& line) {
    for (size_t at = line.find("\t;"); at != std::string::npos; at = line.find("\t;", at + 1)) {
        bool address = line.size() > at + 6 && line[at + 6] == '\t';
        for (size_t i = at + 2; address && i < at + 6; ++i) address = std::isxdigit(static_cast<unsigned char>(line[i]));
        if (address) return at + 2;
    }
    return std::string::npos;
}

// Lines "\ttext\t\t;addr\tbytes \tcharacters", the text perhaps with a comment.
Listing parseTheirs(const std::string& out) {
    Listing lines;
    for (size_t at = 0; at < out.size();) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        const size_t address = addressColumn(line);
        if (line.empty() || line[0] != '\t' || address == std::string::npos) continue;
        const size_t codeEnd = line.find(" \t", address + 5);
        const std::string code = line.substr(address + 5, codeEnd - address - 5);
        Listed listed;
        listed.text = line.substr(1, line.find_first_of(";\t", 1) - 1);
        listed.length = static_cast<int>((code.size() + 1) / 3);
        listed.numbers = numbersIn(listed.text);
        listed.data = listed.text.rfind("defb", 0) == 0;
        lines[std::stoi(line.substr(address, 4), nullptr, 16)] = listed;
    }
    return lines;
}

TEST(ZlisterCrossCheck, EveryOpcodeOfEveryPageAgreesWithZ80dasm) {
    checkAgainst(z80dasm, {"-u", "-a", "-t", "-g", "0"}, parseTheirs, true, differences(), false);
}

}  // namespace
