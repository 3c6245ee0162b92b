// The 128-byte NSF header.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "clock.h"

namespace wavora {

struct NsfHeader {
    static constexpr uint32_t kSize = 0x80;

    uint8_t version;
    uint8_t songCount;
    uint8_t startSong;
    uint16_t loadAddress;
    uint16_t initAddress;
    uint16_t playAddress;
    uint16_t ntscMicroseconds;
    uint16_t palMicroseconds;
    std::array<uint8_t, 8> banks;
    uint8_t regionFlags;
    uint8_t expansion;

    bool bankSwitched() const;
    // PAL only when bit 0 says PAL and bit 1 does not mark a dual tune.
    Region region() const { return (regionFlags & 3) == 1 ? Region::Pal : Region::Ntsc; }
    // The play period for the region, or the region's frame when it is 0.
    uint16_t playMicroseconds() const;
};

// Null when the image is too short for a header or lacks the "NESM" tag.
std::optional<NsfHeader> readNsfHeader(const uint8_t* image, uint32_t length);

}  // namespace wavora
