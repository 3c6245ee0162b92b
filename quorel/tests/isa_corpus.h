// The differential corpus: every instruction form of the four instruction
// sets, written once in quorel's syntax and once in the syntax of the GNU
// assembler of binutils-z80, grouped by the -march value under which the GNU
// assembler encodes the group as quorel does.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace isa {

// One instruction in both syntaxes.
struct Form {
    std::string ours;
    std::string gnu;
};

// Forms that the GNU assembler assembles with one -march value.
struct Group {
    std::string march;
    std::vector<Form> forms;
};

// The forms compared for one instruction set, after its selection directive.
struct SetCorpus {
    std::string name;       // a test-name word: Z80, HD64180, R800, GameBoy
    std::string directive;  // ".z80", ".hd64", ".r800", ".dmg"
    std::vector<Group> groups;
};

std::vector<SetCorpus> corpus();

// Lets GoogleTest print a set by its name.
inline void PrintTo(const SetCorpus& s, std::ostream* os) { *os << s.name; }

}  // namespace isa
