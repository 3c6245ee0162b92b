// Turns the bytes at one position of the loaded image into one listing
// line: address, instruction bytes, mnemonic, operand and an open comment.
#pragma once

#include <cstddef>
#include <cstdint>

// The line buffer that every pass of the listing loop fills.
inline constexpr std::size_t lineBufferSize = 1024;

// First address of the vector area of the current CpuMode.
int vectorAreaStart();

// True when the instruction at address A would reach into the vector area,
// so that formatLine prints a data line there.
bool inVectorArea(int address, int instructionSize);

// Writes the line for position p (address start + p) and returns the
// number of bytes that it stands for, 1 to 7. The image must hold readable
// guard bytes behind the loaded data.
int formatLine(const uint8_t* image, int start, int p, char* line);
