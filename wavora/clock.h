// Time on the CPU bus and the two console regions.
#pragma once

#include <cstdint>

namespace wavora {

// CPU cycles since the song was reset.
using Cycle = int64_t;
constexpr Cycle kNever = INT64_MAX;

enum class Region : uint8_t { Ntsc = 0, Pal = 1 };

struct RegionClock {
    uint32_t cpuHz;
    uint16_t defaultPlayMicroseconds;  // used when the header's play period is 0
};

constexpr RegionClock kRegionClocks[] = {
    {1789773, 16639},  // NTSC: one video frame
    {1662607, 19997},  // PAL
};

constexpr const RegionClock& clockOf(Region region) { return kRegionClocks[static_cast<int>(region)]; }

}  // namespace wavora
