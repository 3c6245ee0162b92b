#pragma once

#include <cstddef>
#include <cstdint>

// The in-memory copy of a file allocation table: 12-bit entries, two of them
// packed into every three bytes.
struct Fat {
    unsigned char* bytes;
    size_t size;
};

// Entry n. An entry that does not lie wholly inside the buffer reads as 0,
// which no chain follows.
uint16_t getFatEntry(const Fat& fat, uint16_t n);

// Sets entry n to the low 12 bits of value, keeping the nibble that the
// neighbouring entry shares. An entry outside the buffer is left alone.
void setFatEntry(Fat& fat, uint16_t n, uint16_t value);
