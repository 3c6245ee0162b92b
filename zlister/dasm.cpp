// Decodes one instruction by its template: selects the template by the
// prefix and opcode bytes, then fills in the index displacement, the index
// letter and the one operand, reading the bytes in the order the processor
// fetches them (a displacement before an immediate).
#include "dasm.h"

#include "hex_text.h"
#include "mnemonics.h"

#include <array>

uint8_t ram[65536];

namespace {

// The operand placeholders ranked in the order the decoder looks for them
// (1 first); 0 for every other character.
constexpr std::array<uint8_t, 256> operandRank = [] {
    std::array<uint8_t, 256> rank{};
    constexpr char marks[] = "*_@#~$";
    for (uint8_t i = 0; marks[i]; ++i) rank[static_cast<unsigned char>(marks[i])] = i + 1;
    return rank;
}();

int rankOf(char c) { return operandRank[static_cast<unsigned char>(c)]; }

struct Placeholders {
    const char* operand = nullptr;  // the first occurrence of the best-ranked mark
    bool displacement = false;      // whether the template holds "^"
};

// Finds a template's placeholders in one pass, since the listing does this
// for every instruction.
Placeholders findPlaceholders(const char* text) {
    Placeholders found;
    for (const char* c = text; *c; ++c) {
        if (rankOf(*c) != 0 && (!found.operand || rankOf(*c) < rankOf(*found.operand))) found.operand = c;
        found.displacement |= *c == '^';
    }
    return found;
}

char* putDisplacement(char* out, uint8_t d) {
    *out++ = d & 0x80 ? '-' : '+';
    *out++ = '0';
    *out++ = 'x';
    return putHex2(out, d & 0x80 ? 256 - d : d);
}

}  // namespace

int DAsm(char* text, uint16_t address) {
    uint16_t p = address;
    char indexLetter = '\0';
    bool displacementRead = false;
    uint8_t d = 0;
    const char* pattern;

    const uint8_t first = ram[p++];
    switch (first) {
    case 0xCB: pattern = MnemonicsCB[ram[p++]].text; break;
    case 0xED: pattern = MnemonicsED[ram[p++]].text; break;
    case 0xDD:
    case 0xFD:
        indexLetter = first == 0xDD ? 'X' : 'Y';
        if (ram[p] == 0xCB) {
            ++p;
            d = ram[p++];
            displacementRead = true;
            pattern = MnemonicsXCB[ram[p++]].text;
        } else if (MnemonicsXX[ram[p]].present()) {
            pattern = MnemonicsXX[ram[p++]].text;
        } else {
            pattern = first == 0xDD ? ".DB 0xDD" : ".DB 0xFD";
        }
        break;
    default: pattern = Mnemonics[first].text; break;
    }

    const Placeholders placeholders = findPlaceholders(pattern);
    if (placeholders.displacement && !displacementRead) d = ram[p++];

    char* out = text;
    for (const char* c = pattern; *c; ++c) {
        if (*c == '^') {
            out = putDisplacement(out, d);
        } else if (*c == '%') {
            *out++ = indexLetter;
        } else if (c != placeholders.operand) {
            *out++ = *c;
        } else if (*c == '*' || *c == '_') {
            if (*c == '*') *out++ = '#';
            out = putHex2(putText(out, "0x"), ram[p++]);
        } else if (*c == '@') {
            const int e = static_cast<int8_t>(ram[p++]);
            const int offset = e + 2;  // counted from the opcode, not the next instruction
            out = putText(out, offset < 0 ? ".-0x" : ".+0x");
            out = putHex2(out, static_cast<unsigned>(offset < 0 ? -offset : offset));
            out = putHex4(putText(out, " ; L"), static_cast<uint16_t>(p + e));
        } else {
            const unsigned value = ram[p] | ram[static_cast<uint16_t>(p + 1)] << 8;
            p += 2;
            if (*c == '#') *out++ = '#';
            out = putHex4(putText(out, "0x"), value);
        }
    }
    *out = '\0';
    return static_cast<uint16_t>(p - address);
}
