// The Z80 decoder: one instruction of the memory image as assembler text.
#pragma once

#include <cstdint>

// The 64 KB memory image the decoder reads; every address wraps at 0xFFFF.
extern uint8_t ram[65536];

// Writes the text of the instruction at `address` into `text` (NUL-ended,
// at most 32 characters; the caller passes 128) and returns its length in
// bytes, 1 to 4. Reads `ram` only.
int DAsm(char* text, uint16_t address);
