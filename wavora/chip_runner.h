// Drives a cartridge chip's core on the player's clock. The core keeps the
// time contract of sound_source.h (untilChange, advance, output), and
// every new level goes to its mixer line at the cycle it appears.
#pragma once

#include <algorithm>
#include <cstdint>

#include "clock.h"
#include "mixer.h"
#include "sound_chip.h"
#include "sound_source.h"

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

// A chip whose level is its core's output(), which a register write may
// change at once, on a line of the mixer. The chip's own class only claims
// its addresses (and answers reads, if it has registers to read).
template <class Core>
class CoreChip : public SoundChip {
public:
    explicit CoreChip(OutputLine& line) : line_(line) {}
    void reset() override
    {
        core_ = Core{};
        now_ = 0;
    }
    void runUntil(Cycle time) override { runCore<level>(core_, now_, time, line_); }
    void write(uint16_t address, uint8_t value, Cycle time) override
    {
        runUntil(time);
        core_.write(address, value);
        line_.set(time, level(core_));
    }

protected:
    Core core_;

private:
    static float level(const Core& core) { return float(core.output()); }

    OutputLine& line_;
    Cycle now_ = 0;
};

}  // namespace wavora
