// The one time contract of every sound source: each channel of the NES
// chip and each cartridge chip's core. A source counts time in CPU cycles
// from its own now and tells
//   untilChange()    how many cycles its output holds still (at least 1;
//                    kStill when only a register write or a frame clock can
//                    change it),
//   advance(cycles)  moves on by at most untilChange() cycles; a change
//                    due at the new now is made,
//   output()         the level it holds from now on.
// Its driver (chip_runner.h for a chip's core, the NES chip for its
// channels) sets the mixer line at each change. A source whose output can
// change faster than the output rate shows also gives levelSums(): its
// output summed over stretches of given lengths, so that it costs one sum
// per output sample whatever its rate.
#pragma once

#include <cstdint>

namespace wavora {

inline constexpr uint32_t kStill = 1u << 30;

}  // namespace wavora
