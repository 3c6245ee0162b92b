// Upper-case hexadecimal digits written straight into a text buffer; the
// listing writes tens of thousands of numbers, so no formatted output here.
// Usable at compile time too, where the template tables are built.
#pragma once

#include <cstdint>

constexpr char* putHex2(char* out, unsigned value) {
    constexpr char digits[] = "0123456789ABCDEF";
    out[0] = digits[(value >> 4) & 15];
    out[1] = digits[value & 15];
    return out + 2;
}

constexpr char* putHex4(char* out, unsigned value) { return putHex2(putHex2(out, value >> 8), value); }

constexpr char* putText(char* out, const char* text) {
    while (*text) *out++ = *text++;
    return out;
}
