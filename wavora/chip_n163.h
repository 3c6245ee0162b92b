// Namco 163 sound: up to eight wavetable channels whose registers and 4-bit
// waves share 128 bytes of sound RAM, reached through the address port $F800
// and the data port $4800. One DAC serves all channels in turn: every 15 CPU
// cycles the next active channel is updated and put on the output, so each
// channel sounds for 1/N of the time. `output` is the current channel's
// (sample - 8) * volume, -120..105.
#pragma once

#include <cstdint>
#include <memory>

#include "sound_chip.h"

namespace wavora {

class Namco163 {
public:
    void write(uint16_t address, uint8_t value);
    // $4800; `handled` tells whether the address is the chip's.
    uint8_t read(uint16_t address, bool& handled);
    uint32_t untilChange() const { return slotCount_; }
    void advance(uint32_t cycles);
    int32_t output() const { return output_; }

    static constexpr uint32_t slotCycles = 15;

private:
    void updateChannel(unsigned block);
    void stepAddress();

    uint8_t ram_[128] = {};
    uint8_t address_ = 0;
    bool autoIncrement_ = false;
    uint32_t slotCount_ = slotCycles;
    unsigned slot_ = 0;          // 0 = channel 8, counting down
    int32_t output_ = 0;
};

// The chip on the player's bus and mixer (expansion bit 4).
std::unique_ptr<SoundChip> makeNamco163(const ChipContext& context);

}  // namespace wavora
