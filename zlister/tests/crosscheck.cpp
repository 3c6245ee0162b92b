/*
 * Checks how zlister decodes the opcodes of each page against another disassembler. checkAgainst
 * lays the opcodes out with slotImage, runs both programs on that image, reduces each output to a
 * Listing and hands the two to compareSlots. An opcode's index in the slots vector times slotSize
 * is its address, and this is the only link between opcodes and listed lines, so both programs
 * must list the image from address 0.
 */
#include "crosscheck.h"
#include "kit_harness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

namespace crosscheck {

namespace {

// No instruction here exceeds four bytes, so the rest of a slot is zeros, each a NOP, where
// decoders that disagreed can fall back in step. The 1786 slots take 14288 bytes, 0x37D0, so
// addresses fit in four hex digits.
constexpr int slotSize = 8;
// Indexed by Page, so the order must follow the enum.
const char* const pageNames[] = {"plain", "CB", "ED", "DD", "FD", "DD CB", "FD CB"};

bool deliberate(const std::vector<Difference>& differences, Page page, int op) {
    // The low three bits select the operand, and 6 means memory: with registerFormsOnly set, 0x46
    // must still agree while 0x40 is expected to differ.
    for (const Difference& d : differences)
        if (d.page == page && op >= d.first && op <= d.last && (!d.registerFormsOnly || (op & 7) != 6)) return true;
    return false;
}

}  // namespace

// An entry is a demand, not a permission: compareSlots also fails when a listed opcode turns out
// to agree.
const std::vector<Difference> ourChoices = {
    {DDCB, 0x00, 0xFF, true, "a register form is listed as the plain CB instruction, without the displacement"},
    {FDCB, 0x00, 0xFF, true, "a register form is listed as the plain CB instruction, without the displacement"},
    {DD, 0xEB, 0xEB, false, "DD EB is listed as EX DE,IX, two bytes; others list the prefix as data"},
    {FD, 0xEB, 0xEB, false, "FD EB is listed as EX DE,IY, two bytes; others list the prefix as data"},
    {DD, 0xED, 0xED, false, "DD ED is listed as PFX-ED, two bytes; others list the prefix as data"},
    {FD, 0xED, 0xED, false, "FD ED is listed as PFX-ED, two bytes; others list the prefix as data"},
    {DD, 0x76, 0x76, false, "DD 76 is listed as HALT, two bytes; others list the prefix as data"},
    {FD, 0x76, 0x76, false, "FD 76 is listed as HALT, two bytes; others list the prefix as data"},
    {ED, 0x71, 0x71, false, "ED 71 is listed as data; others list OUT (C),0"},
};

// Appends to slots without clearing it, so the caller must pass an empty vector or indexes stop
// matching addresses. At least two operand bytes are required.
std::string slotImage(const std::vector<int>& operands, std::vector<Slot>& slots) {
    std::string image;
    for (int page = Plain; page <= FDCB; ++page) {
        for (int op = 0; op < 256; ++op) {
            // Prefixes have pages of their own; DD CB and FD CB are checked as such.
            if (page == Plain && (op == 0xCB || op == 0xDD || op == 0xED || op == 0xFD)) continue;
            if ((page == DD || page == FD) && op == 0xCB) continue;
            std::vector<int> code;
            switch (page) {
            case CB: code = {0xCB, op}; break;
            case ED: code = {0xED, op, operands[0], operands[1]}; break;
            case DD: code = {0xDD, op, operands[0], operands[1]}; break;
            case FD: code = {0xFD, op, operands[0], operands[1]}; break;
            // The displacement comes before the opcode on this page and the next, so only the
            // first operand byte is used.
            case DDCB: code = {0xDD, 0xCB, operands[0], op}; break;
            case FDCB: code = {0xFD, 0xCB, operands[0], op}; break;
            default: code = {op, operands[0], operands[1]}; break;
            }
            code.resize(slotSize, 0x00);
            for (int byte : code) image += static_cast<char>(byte);
            slots.push_back({static_cast<Page>(page), op});
        }
    }
    return image;
}

std::vector<long> numbersIn(const std::string& text) {
    std::vector<long> numbers;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) continue;
        // A digit inside a word starts no number, so the label L0106 yields nothing.
        if (i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]))) continue;
        size_t end = i;
        while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
        std::string word = text.substr(i, end - i);
        int base = 10;
        if (word.size() > 2 && (word[1] == 'x' || word[1] == 'X')) {
            word = word.substr(2);
            base = 16;
        } else if (word.back() == 'h' || word.back() == 'H') {
            word.pop_back();
            base = 16;
        }
        long value = std::stol(word, nullptr, base);
        if (i > 0 && text[i - 1] == '-') value = -value;
        numbers.push_back(value);
        // The character at end is not alphanumeric, so the loop may step over it; if it is a minus
        // sign, the next number still finds it by looking back.
        i = end;
    }
    return numbers;
}

Listing parseOurListing(const std::string& out, bool branchByOffset) {
    Listing lines;
    for (size_t at = 0; at < out.size();) {
        const size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        // "Laddr:\t\tTEXT (padded); addr: bytes"
        const size_t semicolon = line.rfind("; ");
        Listed listed;
        // The label, its colon and two tabs take eight characters. The last "; " is the one before
        // the address, since a branch has an earlier one in its text.
        listed.text = line.substr(8, semicolon - 8);
        listed.text.erase(listed.text.find_last_not_of(' ') + 1);
        // From the semicolon on there are 8 characters before the bytes, then 3n - 1 for n bytes.
        // For "3E 12" that makes 13, and (13 - 7) / 3 = 2.
        listed.length = static_cast<int>((line.size() - semicolon - 7) / 3);
        listed.data = listed.text.rfind(".DB", 0) == 0;
        const size_t label = listed.text.find(" ; L");
        if (label == std::string::npos) {
            listed.numbers = numbersIn(listed.text);
        } else if (branchByOffset) {
            listed.numbers = numbersIn(listed.text.substr(0, label));
        } else {
            // Cutting at the dot drops the offset, so "JR NZ,.+0x04 ; L0106" yields only its
            // target, 0x106.
            listed.numbers = numbersIn(listed.text.substr(0, listed.text.find('.')));
            listed.numbers.push_back(std::stol(listed.text.substr(label + 4), nullptr, 16));
        }
        lines[std::stoi(line.substr(1, 4), nullptr, 16)] = listed;
    }
    return lines;
}

void compareSlots(const std::vector<Slot>& slots, const Listing& ours, const Listing& theirs,
                  const std::vector<Difference>& differences, bool compareDataLengths) {
    for (size_t i = 0; i < slots.size(); ++i) {
        const int address = static_cast<int>(i) * slotSize;
        const Slot& slot = slots[i];
        // Only the line at the start of a slot is looked up; lines for leftover operand bytes and
        // padding are ignored.
        const auto mine = ours.find(address), other = theirs.find(address);
        ASSERT_NE(mine, ours.end()) << "no line of ours at " << address;
        ASSERT_NE(other, theirs.end()) << "no line of theirs at " << address;
        const Listed &a = mine->second, &b = other->second;
        // If just one side lists data, the ordinary comparison of length and numbers still
        // applies.
        const bool agree = a.data && b.data ? !compareDataLengths || a.length == b.length
                                            : a.length == b.length && a.numbers == b.numbers;
        char opcode[8];
        std::snprintf(opcode, sizeof opcode, "0x%02X", slot.opcode);
        EXPECT_EQ(agree, !deliberate(differences, slot.page, slot.opcode))
            << pageNames[slot.page] << " opcode " << opcode << ": ours \"" << a.text << "\" (" << a.length
            << " bytes), theirs \"" << b.text << "\" (" << b.length << " bytes)";
    }
}

void checkAgainst(const std::string& tool, const std::vector<std::string>& toolArgs,
                  Listing (*parseTheirs)(const std::string&), bool branchByOffset,
                  const std::vector<Difference>& differences, bool compareDataLengths) {
    ASSERT_FALSE(kit::readFile(tool).empty()) << tool << " is needed for this cross-check";
    // As displacements the first bytes are +60 and -5, so both signs are covered; as words the
    // pairs read 0x2F3C and 0x05FB.
    for (const std::vector<int>& operands : {std::vector<int>{0x3C, 0x2F}, std::vector<int>{0xFB, 0x05}}) {
        // Declared inside the loop because slotImage appends to it.
        std::vector<Slot> slots;
        kit::Run run;
        run.files = {{"image.bin", slotImage(operands, slots)}};
        run.args = {"image.bin"};
        const kit::Result ours = kit::runProgram("zlister", run);
        run.args = toolArgs;
        run.args.push_back("image.bin");
        const kit::Result theirs = kit::runProgram(tool, run);
        ASSERT_EQ(ours.status, 0);
        ASSERT_EQ(theirs.status, 0) << theirs.err;
        compareSlots(slots, parseOurListing(ours.out, branchByOffset), parseTheirs(theirs.out), differences,
                     compareDataLengths);
    }
}

}  // namespace crosscheck
