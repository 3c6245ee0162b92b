// The cartridge sound chips, by their bit in the NSF header's expansion
// byte. Several bits may be set; each chip set is made and mixed. A row
// without a factory is a chip not emulated yet (its writes reach nothing).
#pragma once

#include <array>
#include <cstdint>

#include "sound_chip.h"

namespace wavora {

struct ExpansionChip {
    uint8_t bit;
    const char* name;
    ChipFactory make;
};

inline constexpr std::array<ExpansionChip, 6> kExpansionChips = {{
    {0x01, "VRC6", nullptr},
    {0x02, "VRC7", nullptr},
    {0x04, "FDS", nullptr},
    {0x08, "MMC5", nullptr},
    {0x10, "Namco 163", nullptr},
    {0x20, "Sunsoft 5B", nullptr},
}};

// The expansion bit that gives the song FDS memory ($6000-$DFFF RAM).
constexpr uint8_t kFdsBit = 0x04;

}  // namespace wavora
