// Decodes one instruction by its template: selects the template by the
// prefix and opcode bytes, then fills in the index displacement, the index
// letter and the one operand, reading the bytes in the order the processor
// fetches them (a displacement before an immediate).
#include "dasm.h"

#include "hex_text.h"
#include "mnemonics.h"

#include <cstring>

uint8_t ram[65536];

namespace {

// The operand placeholders, in the order the decoder looks for them.
constexpr char operandMarks[] = "*_@#~$";

const char* findOperand(const char* text) {
    for (const char* mark = operandMarks; *mark; ++mark)
        if (const char* at = std::strchr(text, *mark)) return at;
    return nullptr;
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

    if (!displacementRead && std::strchr(pattern, '^')) d = ram[p++];
    const char* operand = findOperand(pattern);

    char* out = text;
    for (const char* c = pattern; *c; ++c) {
        if (*c == '^') {
            out = putDisplacement(out, d);
        } else if (*c == '%') {
            *out++ = indexLetter;
        } else if (c != operand) {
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
