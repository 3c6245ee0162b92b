// What the cross-checks against independent disassemblers share: every
// opcode of every page laid out in its own 8-byte slot, our listing and
// theirs reduced to lengths and numbers, and the comparison slot by slot.
// Operand bytes are chosen to be one-byte instructions themselves, so that a
// disagreement on a length cannot spill into the next slot.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace crosscheck {

enum Page { Plain, CB, ED, DD, FD, DDCB, FDCB };

struct Slot {
    Page page;
    int opcode;
};

// One listed instruction, reduced to what both decoders must agree on.
struct Listed {
    std::string text;
    int length = 0;
    std::vector<long> numbers;  // immediates, addresses, displacements, bit numbers...
    bool data = false;          // listed as bytes of data, not as an instruction
};

using Listing = std::map<int, Listed>;  // by address

// A deliberate difference over a range of opcodes of one page; on the DD CB
// and FD CB pages, optionally only for the forms on a register.
struct Difference {
    Page page;
    int first, last;
    bool registerFormsOnly;
    const char* why;
};

// Where our listing departs on purpose from the usual reading of the code,
// whichever decoder it is checked against.
extern const std::vector<Difference> ourChoices;

// The image of all slots, each opcode followed by the given operand bytes;
// `slots` tells what each slot holds.
std::string slotImage(const std::vector<int>& operands, std::vector<Slot>& slots);

// The numbers in a text: "0x1F" and "1Fh" are hexadecimal, others decimal;
// a sign just before a number belongs to it.
std::vector<long> numbersIn(const std::string& text);

// Our listing of the image. A relative branch counts by its target, or by its
// offset when `branchByOffset` is set.
Listing parseOurListing(const std::string& out, bool branchByOffset);

// Expects agreement on length and numbers in every slot, and disagreement
// exactly where a difference is listed. Where both list data, neither defines
// an instruction: only the lengths are compared, and only when
// `compareDataLengths` is set.
void compareSlots(const std::vector<Slot>& slots, const Listing& ours, const Listing& theirs,
                  const std::vector<Difference>& differences, bool compareDataLengths);

// Lists the slot image, once for each of two operand sets, with zlister and
// with `tool` (given `toolArgs` before the image name), and compares the two
// listings with compareSlots.
void checkAgainst(const std::string& tool, const std::vector<std::string>& toolArgs,
                  Listing (*parseTheirs)(const std::string&), bool branchByOffset,
                  const std::vector<Difference>& differences, bool compareDataLengths);

}  // namespace crosscheck
