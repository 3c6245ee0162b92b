// Upper-case hexadecimal text of bytes and addresses, as every message and
// output file of the linker shows them.
#pragma once

#include <cstdint>
#include <string>

inline std::string hexDigits(uint32_t v, int digits) {
    std::string s(digits, '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4) s[i] = "0123456789ABCDEF"[v & 0xF];
    return s;
}

inline std::string hex2(uint32_t v) { return hexDigits(v, 2); }
inline std::string hex4(uint32_t v) { return hexDigits(v, 4); }

// An address or size that may have run past the 16-bit space.
inline std::string addressText(uint32_t v) { return hexDigits(v, v > 0xFFFF ? 5 : 4); }
