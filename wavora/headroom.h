// Headroom: the output's gain for the sound chips a song enables. Each
// cartridge chip can swing the output further than the NES chip alone, so
// a song that enables chips is played quieter, so that all its chips at
// full level together swing as far as the NES chip alone does; a song of
// the NES chip alone keeps its level. The output filter's soft limit takes
// what still comes near full scale.
#pragma once

#include <cstdint>
#include <vector>

#include "nsf_file.h"

namespace wavora {

// The gain for the expansion byte's chips: 1 for none, less with more.
float headroomGain(uint8_t expansion);

// The factor an NSFe or NSF2 `mixe` chunk asks for the chip of expansion
// bit `chipBit`: its level in millibels against the chip's default level,
// 10^((level - default) / 2000); 1 without a record. The NES chip's two
// devices (pulses; triangle, noise and DMC) share one mix and are not
// scaled.
float mixeFactor(uint8_t chipBit, const std::vector<MixLevel>& levels);

}  // namespace wavora
