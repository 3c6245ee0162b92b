/*
 * Turns command-line words into a DisasmOptions record. readOptions picks the setting by the
 * letter after the dash and gives the text behind it to scanHex, directly or, for mapper numbers,
 * through addMapper. A value without a hexadecimal digit leaves its setting as it was; a repeated
 * option replaces the earlier value, but mapper numbers add up.
 */
#include "disasm_options.h"

#include "messages.h"

#include <cstdio>

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void addMapper(const char* value, DisasmOptions& options) {
    uint32_t number = 0;
    if (!scanHex(value, number)) return;
    if (options.mapperCount == maxMappers) {
        std::fputs(tooManyMappers, stderr);
        return;
    }
    // Read as a signed number: anything outside 0 to $FF becomes mapper 0.
    const int32_t mapper = static_cast<int32_t>(number);
    options.mappers[options.mapperCount++] = mapper < 0 || mapper > 0xFF ? 0 : mapper;
    // Moves the end mark behind the new number; the array has one element more than maxMappers, so
    // this fits even after the eighth.
    options.mappers[options.mapperCount] = consoleTableIndex;
}

}  // namespace

bool scanHex(const char* text, uint32_t& value) {
    while (isBlank(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-') ++text;
    // The prefix is skipped only before a digit: "0x1F" gives 31, while "0x" alone gives 0.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && hexDigit(text[2]) >= 0) text += 2;
    if (hexDigit(*text) < 0) return false;
    uint32_t v = 0;
    for (; hexDigit(*text) >= 0; ++text) v = v * 16 + static_cast<uint32_t>(hexDigit(*text));
    value = negative ? 0u - v : v;
    return true;
}

void readOptions(int argc, char** argv, int first, DisasmOptions& options) {
    for (int i = first; i < argc; ++i) {
        const char* word = argv[i];
        // A value must be joined to its letter: "-s8000" sets the start, but "-s" and "8000" as
        // two words do not.
        if (word[0] != '-') continue;
        const char* value = word + 2;
        uint32_t number = 0;
        switch (word[1]) {
        case 's':
            if (scanHex(value, number)) options.start = static_cast<int32_t>(number);
            break;
        // Lengths and offsets are unsigned: 80000000 and above mean 2 GiB and more.
        case 'l':
            if (scanHex(value, number)) options.length = number;
            break;
        case 'o':
            if (scanHex(value, number)) options.offset = number;
            break;
        case 't':
            options.noteTables = true;
            break;
        case 'm':
            // Set before the number is read, so a bare "-m" still selects Famicom.
            cpuMode = CpuMode::Famicom;
            addMapper(value, options);
            break;
        default:
            std::fprintf(stderr, undefinedOption, word);
            break;
        }
    }
}
