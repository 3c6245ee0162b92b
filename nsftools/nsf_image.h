// Reading an NSF file whole into memory for the sound library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The file's bytes in one heap block 16 bytes longer than the file (the
// extra bytes are not set). The library reads it until its handle is
// terminated, so it must outlive the handle.
struct NsfImage {
    std::unique_ptr<unsigned char[]> bytes;
    uint32_t size = 0;
};

enum class NsfLoad { Loaded, CannotOpen, ShortOfMemory, WrongFormat };

// Room `loadNsf` needs in its name buffer: the name with ".nsf" appended.
size_t fallbackNameSize(const char* name);

// Opens `name`, or else `name` with ".nsf" appended (built in `nameBuffer`),
// and reads the whole file. A file is taken if it starts with "NESM" and is
// long enough to hold the 128-byte NSF header, or if it starts with "NSFE"
// (an NSFe file, whose chunks the library reads).
NsfLoad loadNsf(const char* name, char* nameBuffer, NsfImage& image);

bool isNsfe(const NsfImage& image);

// The song an NSF file starts with (header byte 7), or 1 when that byte is 0.
int32_t startSong(const NsfImage& image);
