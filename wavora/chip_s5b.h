// Sunsoft 5B sound: a three-channel square-wave generator
// clocked at the CPU rate with its divider halved. Three tone channels,
// one noise generator, one envelope generator, and a logarithmic DAC of
// 1.5 dB per step. `output` is the linear sum of the three channels, in
// units of 1/65536 of one channel at full level.
//
// Each counter is kept as the clock at which it next fires. While the
// output plays only the counters that can be heard are run, and the chip
// wakes at the first of them; the others are brought up to date before
// each register write.
#pragma once

#include <cstdint>
#include <memory>

#include "sound_chip.h"

namespace wavora {

class Sunsoft5b {
public:
    // $C000 selects a register, $E000 writes it; other addresses are ignored.
    void write(uint16_t address, uint8_t value);
    uint32_t untilChange() const;
    void advance(uint32_t cycles);
    int32_t output() const { return output_; }

    // CPU cycles per generator clock: every counter advances once per 16 cycles.
    static constexpr uint32_t tick = 16;

private:
    // A counter that starts again from 0 each time it reaches its period,
    // kept as the generator clock at which it next does.
    struct Counter {
        uint64_t next = 1;
        uint32_t period = 1;
    };

    // Counters by bit: the three tones, then these.
    static constexpr uint8_t kNoise = 0x08, kEnvelope = 0x10, kAllCounters = 0x1F;

    void writeRegister(uint8_t reg, uint8_t value);
    void setPeriod(Counter& counter, uint32_t period);
    uint64_t firesDue(Counter& counter) const;
    void listen();
    void runCounters(uint8_t which);
    void clockEnvelope();
    void mixLevels();
    void settle();

    uint8_t regs_[16] = {};
    uint8_t select_ = 0;
    bool writable_ = true;       // the select byte's top nibble must be zero
    uint32_t tickCount_ = tick;  // cycles to the next generator clock
    uint64_t clocks_ = 0;        // generator clocks since the reset

    Counter tone_[3];
    uint8_t toneHigh_ = 0;  // by channel bit
    Counter noise_;
    bool noiseHalf_ = false;  // noise steps every second period
    uint32_t lfsr_ = 1;
    Counter envelope_;
    uint8_t envelopeStep_ = 0;  // 0..31 within the ramp
    bool envelopeRising_ = false;
    bool envelopeHeld_ = false;
    uint8_t envelopeLevel_ = 0;  // 0..31

    int32_t fixedLevel_[3] = {};   // each channel's DAC level at its own volume
    uint8_t followsEnvelope_ = 0;  // by channel bit: at the envelope's level instead
    int32_t mixes_[8] = {};        // the output by the channels that sound, by bit
    uint8_t heard_ = 0;            // the counters that can change the output
    uint64_t soonest_ = 1;         // the next clock at which one of them can
    int32_t output_ = 0;
};

// The chip on the player's bus and mixer (expansion bit 5).
std::unique_ptr<SoundChip> makeSunsoft5b(const ChipContext& context);

}  // namespace wavora
