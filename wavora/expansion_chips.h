// The cartridge sound chips, by their bit in the NSF header's expansion
// byte. Several bits may be set; each chip set is made and mixed. A row
// without a factory is a chip not emulated yet (its writes reach nothing).
#pragma once

#include <array>
#include <cstdint>

#include "chip_fds.h"
#include "chip_mmc5.h"
#include "chip_n163.h"
#include "chip_s5b.h"
#include "chip_vrc6.h"
#include "chip_vrc7.h"
#include "sound_chip.h"

namespace wavora {

struct ExpansionChip {
    uint8_t bit;
    const char* name;
    ChipFactory make;
};

inline constexpr std::array<ExpansionChip, 6> kExpansionChips = {{
    {0x01, "VRC6", makeVrc6},
    {0x02, "VRC7", makeVrc7},
    {0x04, "FDS", makeFds},
    {0x08, "MMC5", makeMmc5},
    {0x10, "Namco 163", makeNamco163},
    {0x20, "Sunsoft 5B", makeSunsoft5b},
}};

// The expansion bit that gives the song FDS memory ($6000-$DFFF RAM).
constexpr uint8_t kFdsBit = 0x04;

}  // namespace wavora
