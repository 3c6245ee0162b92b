#pragma once

#include <cstdint>

// The hexadecimal number in `text`: leading blanks and tabs are skipped, and
// after them every hexadecimal digit counts while every other character is
// passed over, so "0x8000", "$8000" and "8000h" are all 0x8000 and "" is 0.
// Only the low 32 bits of a longer number are kept.
uint32_t hatoi(const char* text);
