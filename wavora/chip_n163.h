// Namco 163 sound: up to eight wavetable channels whose registers and 4-bit
// waves share 128 bytes of sound RAM, reached through the address port $F800
// and the data port $4800. Every 15 CPU cycles the next active channel is
// updated, in turn, and holds its value until its next turn; the chip's DAC
// switches between the channels at that rate, which is heard as their
// average. `output` is the sum of the active channels' held values, each
// (sample - 8) * volume, -120..105; the mixer divides by `activeChannels`.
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
    uint32_t untilChange() const;
    void advance(uint32_t cycles);
    int32_t output() const { return sum_; }
    unsigned activeChannels() const { return ((ram_[0x7F] >> 4) & 0x07) + 1; }

    static constexpr uint32_t slotCycles = 15;

private:
    struct Voice {
        uint8_t* r;            // its 8 register bytes
        uint32_t frequency() const { return r[0] | (r[2] << 8) | ((r[4] & 0x03) << 16); }
        uint32_t limit() const { return (256u - (r[4] & 0xFC)) << 16; }
        uint32_t phase() const { return r[1] | (r[3] << 8) | (r[5] << 16); }
    };
    Voice voice(unsigned slot) { return {ram_ + 0x78 - 8 * slot}; }
    Voice voice(unsigned slot) const { return {const_cast<uint8_t*>(ram_) + 0x78 - 8 * slot}; }
    void update(unsigned slot, uint32_t times);
    void stepAddress();
    void touched() { fresh_ = 0xFF; }

    uint8_t ram_[128] = {};
    uint8_t address_ = 0;
    bool autoIncrement_ = false;
    uint32_t slotCount_ = slotCycles;  // cycles to the next slot
    unsigned slot_ = 0;                // the next slot; 0 = channel 8, counting down
    int32_t held_[8] = {};             // by slot
    uint8_t fresh_ = 0xFF;             // slots whose next update may change their value
    int32_t sum_ = 0;
};

// The chip on the player's bus and mixer (expansion bit 4).
std::unique_ptr<SoundChip> makeNamco163(const ChipContext& context);

}  // namespace wavora
