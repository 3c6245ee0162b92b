// Drives a cartridge chip's core on the player's clock: the core says how
// many cycles its output holds still, and every new level goes to its
// mixer line at the cycle it appears.
#pragma once

#include <algorithm>
#include <cstdint>

#include "clock.h"
#include "mixer.h"

namespace wavora {

// `level` is a template argument so that it is inlined into the loop.
template <auto level, class Core>
void runCore(Core& core, Cycle& now, Cycle until, OutputLine& line)
{
    while (now < until) {
        const uint32_t cycles = uint32_t(std::min<Cycle>(core.untilChange(), until - now));
        core.advance(cycles);
        now += cycles;
        line.set(now, level(core));
    }
}

}  // namespace wavora
