// Cross-check against the Z80 disassembler of the binary utilities: every
// opcode of every page, with two sets of operand bytes (positive and negative
// displacements and offsets), must agree on its length and its numbers
// (branches by their targets), except where our listing departs on purpose.
#include "crosscheck.h"
#include "kit_harness.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace crosscheck;

namespace {

const char* const objdump = "/usr/bin/z80-unknown-coff-objdump";

// Lines "  addr:\tbytes\ttext".
Listing parseTheirs(const std::string& out) {
    Listing lines;
    for (size_t at = 0; at < out.size();) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        const size_t colon = line.find(":\t");
        const size_t tab = colon == std::string::npos ? colon : line.find('\t', colon + 2);
        if (tab == std::string::npos) continue;
        const std::string code = line.substr(colon + 2, tab - colon - 2);
        Listed listed;
        listed.text = line.substr(tab + 1);
        for (size_t i = 0; i < code.size(); ++i)
            listed.length += std::isxdigit(static_cast<unsigned char>(code[i])) && (i == 0 || code[i - 1] == ' ');
        listed.numbers = numbersIn(listed.text);
        listed.data = listed.text.rfind("defb", 0) == 0;
        lines[std::stoi(line.substr(0, colon), nullptr, 16)] = listed;
    }
    return lines;
}

TEST(ZlisterCrossCheck, EveryOpcodeOfEveryPageAgreesWithObjdump) {
    checkAgainst(objdump, {"-D", "-b", "binary", "-m", "z80"}, parseTheirs, false, ourChoices, true);
}

}  // namespace
