// VRC6 sound: two pulse channels with sixteen-step duty (or the
// digitised constant-output mode), a sawtooth, and the frequency-control
// register $9003. The three outputs go through one linear DAC; `output`
// is their plain sum (0..61).
#pragma once

#include <cstdint>
#include <memory>

#include "sound_chip.h"
#include "sound_source.h"

namespace wavora {

class Vrc6 {
public:
    // Registers $9000-$9003, $A000-$A002, $B000-$B002; other addresses are ignored.
    void write(uint16_t address, uint8_t value);
    // CPU cycles until the output can next change (at least 1).
    uint32_t untilChange() const;
    // Advances by `cycles`, at most untilChange().
    void advance(uint32_t cycles);
    int32_t output() const;

private:
    struct Pulse {
        uint8_t control = 0;   // MDDD VVVV
        uint16_t period = 0;   // 12 bits
        bool enabled = false;
        uint8_t step = 15;     // 16-step duty counter, counts down
        uint32_t count = 1;    // cycles to the next step
        int32_t output() const;
        uint32_t stepsToChange() const;  // 0: none coming
    };
    struct Saw {
        uint8_t rate = 0;      // accumulator rate, 6 bits
        uint16_t period = 0;
        bool enabled = false;
        uint8_t accumulator = 0;
        uint8_t clocks = 0;    // divider clocks in this saw period, 0..13
        uint32_t count = 1;
        int32_t output() const { return accumulator >> 3; }
    };

    uint32_t dividerLength(uint16_t period) const;
    void writePeriod(uint16_t& period, bool& enabled, uint8_t lowOrHigh, uint8_t value, bool& resetPhase);

    Pulse pulse_[2];
    Saw saw_;
    bool halt_ = false;
    uint8_t shift_ = 0;        // 0, 4 or 8 from $9003
};

// The chip on the player's bus and mixer (expansion bit 0).
std::unique_ptr<SoundChip> makeVrc6(const ChipContext& context);

}  // namespace wavora
