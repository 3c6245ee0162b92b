/*
 * Prints instructions as text lines, each built in a local buffer and written in one call. DAsm()
 * supplies the text and the length, which leads to the next instruction.
 */
#include "listing.h"

#include "dasm.h"
#include "hex_text.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int textField = 32;  // the instruction text is padded to this width

}  // namespace

void DAsmMem(uint16_t address, int count) {
    char text[128];
    char line[192];
    while (count > 0) {
        const int length = DAsm(text, address);
        char* out = line;
        *out++ = 'L';
        out = putText(putHex4(out, address), ":\t\t");
        const size_t width = std::strlen(text);
        std::memcpy(out, text, width);
        out += width;
        for (size_t pad = width; pad < textField; ++pad) *out++ = ' ';
        out = putText(putHex4(putText(out, "; "), address), ":");
        // `count` may drop below zero on the last instruction, and the 16-bit address wraps from
        // 0xFFFF to 0.
        for (int i = 0; i < length; ++i, ++address, --count) {
            *out++ = ' ';
            out = putHex2(out, ram[address]);
        }
        *out++ = '\n';
        std::fwrite(line, 1, static_cast<size_t>(out - line), stdout);
    }
}
