#pragma once

#include <cstdint>

// Reads a hexadecimal value the forgiving way: leading blanks and tabs are
// skipped, every hexadecimal digit in the rest of the word adds a digit and
// every other character is passed over, so "1000", "0x1000" and "10_00" are
// all 4096. The value wraps in 32 bits.
uint32_t parseHexValue(const char* text);
