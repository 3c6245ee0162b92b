#include "fat12.h"

namespace {

// Offset of the first of the two bytes that hold entry n, or the buffer size
// when they do not both fit.
size_t entryOffset(const Fat& fat, uint16_t n) {
    const size_t o = size_t{3} * n / 2;
    return o + 1 < fat.size ? o : fat.size;
}

}  // namespace

uint16_t getFatEntry(const Fat& fat, uint16_t n) {
    const size_t o = entryOffset(fat, n);
    if (o == fat.size) return 0;
    const unsigned lo = fat.bytes[o], hi = fat.bytes[o + 1];
    return static_cast<uint16_t>(n % 2 == 0 ? lo + (hi & 0x0F) * 256 : (lo >> 4) + hi * 16);
}

void setFatEntry(Fat& fat, uint16_t n, uint16_t value) {
    const size_t o = entryOffset(fat, n);
    if (o == fat.size) return;
    unsigned char& lo = fat.bytes[o];
    unsigned char& hi = fat.bytes[o + 1];
    if (n % 2 == 0) {
        lo = static_cast<unsigned char>(value & 0xFF);
        hi = static_cast<unsigned char>((hi & 0xF0) + ((value >> 8) & 0x0F));
    } else {
        lo = static_cast<unsigned char>((lo & 0x0F) + ((value * 16) & 0xF0));
        hi = static_cast<unsigned char>((value >> 4) & 0xFF);
    }
}
