// Finds the note-period tables that sound drivers keep behind a routine and
// lists them as data words instead of decoding them.
#pragma once

#include <cstdint>

// Bytes in one table: twelve 16-bit periods, one octave.
inline constexpr int noteTableSize = 24;

// Behind an "rts" or "jmp" at position p, looks for the first two periods
// of the table in either byte order. When they are there, appends the
// table's lines to the finished line and returns noteTableSize; else 0.
int detectNoteTable(const uint8_t* image, int start, int p, char* line);
