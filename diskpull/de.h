#pragma once

#include <cstdint>

// One 32-byte directory entry, field by field as it lies on the disk.
// decodeEntry fills it from the image's little-endian bytes.
struct de {
    unsigned char name[8];      // blank-padded; 0x00 = empty entry, 0xE5 = deleted
    unsigned char ext[3];       // blank-padded
    unsigned char attribute;    // volume label, long-name piece, subdirectory, ...
    unsigned char reserved[10];
    uint16_t time;              // bits 0-4 seconds / 2, 5-10 minutes, 11-15 hours
    uint16_t date;              // bits 0-4 day, 5-8 month, 9-15 years since 1980
    uint16_t cluster;           // first cluster of the chain
    uint32_t size;              // file size in bytes
};

static_assert(sizeof(de) == 32, "please fix struct de and compile again");
