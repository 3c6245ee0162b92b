// Namco 163 sound: up to eight wavetable channels whose registers and 4-bit
// waves share 128 bytes of sound RAM, reached through the address port $F800
// and the data port $4800. Every 15 CPU cycles the next active channel is
// updated, in turn, and holds its value until its next turn; the chip's DAC
// switches between the channels at that rate, which is heard as their
// average. `output` is the sum of the active channels' held values, each
// (sample - 8) * volume, -120..105; the mixer divides by `activeChannels`.
//
// Slots are counted from the reset. Between accesses to the sound RAM each
// channel's turns are known in advance, so a channel is only brought up to
// date at the turn where its value can change; every phase in the RAM is
// brought up to date before the RAM is read or written. A wave laid over
// the active channels' own phase bytes (which no tune plays: it sounds as
// noise) reads them as they stood when the core last brought them up to date.
#pragma once

#include <cstdint>
#include <memory>

#include "sound_chip.h"

namespace wavora {

class Namco163 {
public:
    Namco163();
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
        uint8_t* r;  // its 8 register bytes
        uint32_t frequency() const { return r[0] | (r[2] << 8) | ((r[4] & 0x03) << 16); }
        uint32_t limit() const { return (256u - (r[4] & 0xFC)) << 16; }
        uint32_t phase() const { return r[1] | (r[3] << 8) | (r[5] << 16); }
    };
    static unsigned registersOf(unsigned slot) { return 0x78 - 8 * slot; }
    Voice voice(unsigned slot) { return {ram_ + registersOf(slot)}; }
    void store(unsigned address, uint8_t value);
    void update(unsigned slot, uint64_t times);
    void catchUp(unsigned slot);
    void catchUpAll();
    void plan();
    void planChange(unsigned slot);
    unsigned sameSamples(unsigned first, unsigned reach) const;
    void findSoonest();
    void stepAddress();

    uint8_t ram_[128] = {};
    uint8_t samples_[256 + 8] = {};  // the RAM as 4-bit samples, low nibble first; 8 to spare
    uint8_t address_ = 0;
    bool autoIncrement_ = false;
    uint32_t slotCount_ = slotCycles;  // cycles to the next slot
    uint64_t slotsDone_ = 0;           // slots since the reset
    uint64_t planned_ = 0;             // slotsDone_ when the turns were last laid out
    unsigned slot_ = 0;                // the slot served then; 0 = channel 8, counting down
    uint64_t turn_[8] = {};            // by slot: its next turn not yet made
    uint64_t change_[8] = {};          // by slot: the turn at which its value may change
    uint32_t turns_[8] = {};           // by slot: its turns up to and including that one
    uint64_t soonest_ = 0;             // the earliest of change_
    unsigned soonestSlot_ = 0;         // and its slot
    int32_t held_[8] = {};             // by slot
    uint8_t fresh_ = 0xFF;             // slots whose next update may change their value
    int32_t sum_ = 0;
    bool recount_ = true;  // sum_ is to be worked out again at the next slot
                           // (the count of channels changed)
};

// The chip on the player's bus and mixer (expansion bit 4).
std::unique_ptr<SoundChip> makeNamco163(const ChipContext& context);

}  // namespace wavora
