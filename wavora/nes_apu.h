// The NES's own sound chip: two pulses, triangle, noise and DMC behind the
// frame counter, mixed by the hardware's non-linear mixer onto one line.
#pragma once

#include <memory>

#include "sound_chip.h"

namespace wavora {

std::unique_ptr<SoundChip> makeNesApu(const ChipContext& context);

}  // namespace wavora
