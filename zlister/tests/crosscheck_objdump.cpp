// Cross-check against the independent Z80 disassembler of the binary
// utilities: every opcode of every page is listed by both, each in its own
// 8-byte slot, and the two must agree on the instruction's length and on the
// numbers it carries (immediates, addresses, ports, displacements, branch
// targets, bit numbers), except where a difference below is deliberate.
// Operand bytes are chosen to be one-byte instructions themselves, so that a
// disagreement on a length cannot spill into the next slot.
#include "kit_harness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const objdump = "/usr/bin/z80-unknown-coff-objdump";

enum Page { Plain, CB, ED, DD, FD, DDCB, FDCB };
const char* const pageNames[] = {"plain", "CB", "ED", "DD", "FD", "DD CB", "FD CB"};

struct Difference {
    Page page;
    int first, last;  // opcode range
    const char* why;
};

// Where the two decoders part ways on purpose.
const Difference differences[] = {
    {DDCB, 0x00, 0xFF, "a register form is listed as the plain CB instruction, without the displacement"},
    {FDCB, 0x00, 0xFF, "a register form is listed as the plain CB instruction, without the displacement"},
    {DD, 0xEB, 0xEB, "the index page lists EX DE,IX; the other decoder lists the prefix as data"},
    {FD, 0xEB, 0xEB, "the index page lists EX DE,IY; the other decoder lists the prefix as data"},
    {DD, 0xED, 0xED, "DD ED is listed as PFX-ED, two bytes; the other decoder lists the prefix alone as data"},
    {FD, 0xED, 0xED, "FD ED is listed as PFX-ED, two bytes; the other decoder lists the prefix alone as data"},
    {DD, 0x76, 0x76, "DD 76 is listed as HALT, two bytes; the other decoder lists the prefix alone as data"},
    {FD, 0x76, 0x76, "FD 76 is listed as HALT, two bytes; the other decoder lists the prefix alone as data"},
    {ED, 0x71, 0x71, "ED 71 is listed as data; the other decoder lists OUT (C),0"},
};

// Whether the listed difference covers this opcode: DD CB and FD CB only in
// their register forms (low three bits other than 6).
bool deliberate(Page page, int op) {
    for (const Difference& d : differences)
        if (d.page == page && op >= d.first && op <= d.last && ((page != DDCB && page != FDCB) || (op & 7) != 6))
            return true;
    return false;
}

struct Listed {
    std::string text;
    int length = 0;
};

// The numbers in an instruction text, signed where a sign stands before them.
// "0x" numbers are hexadecimal, others decimal.
std::vector<long> numbersIn(const std::string& text) {
    std::vector<long> numbers;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) continue;
        if (i > 0 && std::isalpha(static_cast<unsigned char>(text[i - 1]))) continue;
        const bool hex = text.compare(i, 2, "0x") == 0;
        size_t end = 0;
        long value = std::stol(text.substr(hex ? i + 2 : i), &end, hex ? 16 : 10);
        if (i > 0 && text[i - 1] == '-') value = -value;
        numbers.push_back(value);
        i += (hex ? 2 : 0) + end - 1;
    }
    return numbers;
}

// Our text reduced to its numbers: a relative branch counts by its target.
std::vector<long> ourNumbers(const std::string& text) {
    const size_t label = text.find(" ; L");
    if (label == std::string::npos) return numbersIn(text);
    std::vector<long> numbers = numbersIn(text.substr(0, text.find(".")));
    numbers.push_back(std::stol(text.substr(label + 4), nullptr, 16));
    return numbers;
}

// Lines "Lxxxx:\t\tTEXT...; xxxx: bytes" by address.
std::map<int, Listed> parseOurs(const std::string& out) {
    std::map<int, Listed> lines;
    size_t at = 0;
    while (at < out.size()) {
        const size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        const size_t semicolon = line.rfind("; ");
        std::string text = line.substr(8, semicolon - 8);
        text.erase(text.find_last_not_of(' ') + 1);
        const int length = static_cast<int>((line.size() - semicolon - 7) / 3);
        lines[std::stoi(line.substr(1, 4), nullptr, 16)] = {text, length};
    }
    return lines;
}

// Lines "  addr:\tbytes\ttext" by address.
std::map<int, Listed> parseTheirs(const std::string& out) {
    std::map<int, Listed> lines;
    size_t at = 0;
    while (at < out.size()) {
        const size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? out.size() : end + 1;
        const size_t tab1 = line.find(":\t");
        if (tab1 == std::string::npos || line.find_first_not_of(' ') == std::string::npos) continue;
        const size_t tab2 = line.find('\t', tab1 + 2);
        if (tab2 == std::string::npos) continue;
        const std::string code = line.substr(tab1 + 2, tab2 - tab1 - 2);
        int length = 0;
        for (size_t i = 0; i < code.size(); ++i) length += std::isxdigit(static_cast<unsigned char>(code[i])) && (i == 0 || code[i - 1] == ' ');
        lines[std::stoi(line.substr(0, tab1), nullptr, 16)] = {line.substr(tab2 + 1), length};
    }
    return lines;
}

bool isData(const std::string& text) { return text.rfind(".DB", 0) == 0 || text.rfind("defb", 0) == 0; }

struct Slot {
    Page page;
    int opcode;
};

constexpr int slotSize = 8;

TEST(ZlisterCrossCheck, EveryOpcodeOfEveryPageAgreesWithObjdump) {
    ASSERT_FALSE(kit::readFile(objdump).empty()) << objdump << " is needed for this cross-check";
    // Two sets of operand bytes: positive and negative displacements and offsets.
    for (const std::vector<int>& operands : {std::vector<int>{0x3C, 0x2F}, std::vector<int>{0xFB, 0x05}}) {
        std::string image;
        std::vector<Slot> slots;
        for (int page = Plain; page <= FDCB; ++page) {
            for (int op = 0; op < 256; ++op) {
                // Prefixes have pages of their own; DD CB and FD CB are checked as such.
                if (page == Plain && (op == 0xCB || op == 0xDD || op == 0xED || op == 0xFD)) continue;
                if ((page == DD || page == FD) && op == 0xCB) continue;
                std::string slot;
                switch (page) {
                case CB: slot = kit::bytes({0xCB, op}); break;
                case ED: slot = kit::bytes({0xED, op, operands[0], operands[1]}); break;
                case DD:
                case FD: slot = kit::bytes({page == DD ? 0xDD : 0xFD, op, operands[0], operands[1]}); break;
                case DDCB:
                case FDCB: slot = kit::bytes({page == DDCB ? 0xDD : 0xFD, 0xCB, operands[0], op}); break;
                default: slot = kit::bytes({op, operands[0], operands[1]}); break;
                }
                slot.resize(slotSize, '\0');
                image += slot;
                slots.push_back({static_cast<Page>(page), op});
            }
        }
        kit::Run run;
        run.files = {{"image.bin", image}};
        run.args = {"image.bin"};
        const kit::Result ours = kit::runProgram("zlister", run);
        run.args = {"-D", "-b", "binary", "-m", "z80", "image.bin"};
        const kit::Result theirs = kit::runProgram(objdump, run);
        ASSERT_EQ(ours.status, 0);
        ASSERT_EQ(theirs.status, 0) << theirs.err;
        const std::map<int, Listed> ourLines = parseOurs(ours.out), theirLines = parseTheirs(theirs.out);

        for (size_t i = 0; i < slots.size(); ++i) {
            const int address = static_cast<int>(i) * slotSize;
            const Slot& slot = slots[i];
            const auto mine = ourLines.find(address), other = theirLines.find(address);
            ASSERT_NE(mine, ourLines.end()) << "no line of ours at " << address;
            ASSERT_NE(other, theirLines.end()) << "no line of theirs at " << address;
            const bool bothData = isData(mine->second.text) && isData(other->second.text);
            const bool agree = mine->second.length == other->second.length &&
                               (bothData || ourNumbers(mine->second.text) == numbersIn(other->second.text));
            char opcode[8];
            std::snprintf(opcode, sizeof opcode, "0x%02X", slot.opcode);
            EXPECT_EQ(agree, !deliberate(slot.page, slot.opcode))
                << pageNames[slot.page] << " opcode " << opcode << ": ours \"" << mine->second.text << "\" ("
                << mine->second.length << " bytes), theirs \"" << other->second.text << "\" ("
                << other->second.length << " bytes)";
        }
    }
}

}  // namespace
