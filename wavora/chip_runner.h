// Drives a cartridge chip's core on the player's clock: the core says how
// many cycles its output holds still, and every new level goes to its
// mixer line at the cycle it appears.
#pragma once

#include <algorithm>
#include <cstdint>

#include "clock.h"
#include "mixer.h"

namespace wavora {

template <class Core, class Level>
void runCore(Core& core, Cycle& now, Cycle until, OutputLine& line, Level level)
{
    while (now < until) {
        const uint32_t cycles = uint32_t(std::min<Cycle>(core.untilChange(), until - now));
        core.advance(cycles);
        now += cycles;
        line.set(now, level(core));
    }
}

}  // namespace wavora
