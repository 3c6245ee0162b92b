// The 128-byte NSF header, and the play period it asks for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "clock.h"

namespace wavora {

// A span of time as a fraction of a second: numerator / denominator.
struct PlayPeriod {
    uint64_t numerator;
    uint64_t denominator;
};

struct NsfHeader {
    static constexpr uint32_t kSize = 0x80;
    // Version 2 feature flags ($7C).
    enum Nsf2Flag : uint8_t { IrqSupport = 0x10, NonReturningInit = 0x20, NoPlay = 0x40, MandatoryMetadata = 0x80 };

    uint8_t version;
    uint8_t songCount;
    uint8_t startSong;  // 1-based
    uint16_t loadAddress;
    uint16_t initAddress;
    uint16_t playAddress;
    uint16_t ntscMicroseconds;
    uint16_t palMicroseconds;
    std::array<uint8_t, 8> banks;
    uint8_t regionFlags;
    uint8_t expansion;
    uint8_t nsf2Flags;       // 0 for version 1 files, whose $7C means nothing
    uint32_t programLength;  // $7D-$7F: 0 = the program runs to the end of the file
    bool bankChunk;          // an NSFe BANK chunk: banked even with every bank 0

    bool bankSwitched() const;
    // PAL only when bit 0 says PAL and bit 1 does not mark a dual tune.
    Region region() const { return (regionFlags & 3) == 1 ? Region::Pal : Region::Ntsc; }
    // The play period for the region as written, or the region's frame when it is 0.
    uint16_t playMicroseconds() const;
    // The period PLAY is called at. 16666 and 16667 us are how rips write
    // "once per NTSC frame" and 20000 us "once per PAL frame": those play at
    // the frame rates themselves (60.0988 and 50.0070 Hz), as the games did;
    // so does 0. Other values play as written.
    PlayPeriod playPeriod() const;
};

// Null when the image is too short for a header or lacks the "NESM" tag.
std::optional<NsfHeader> readNsfHeader(const uint8_t* image, uint32_t length);

}  // namespace wavora
