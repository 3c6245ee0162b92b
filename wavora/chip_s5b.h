// Sunsoft 5B sound: a three-channel square-wave generator
// clocked at the CPU rate with its divider halved. Three tone channels,
// one noise generator, one envelope generator, and a logarithmic DAC of
// 1.5 dB per step. `output` is the linear sum of the three channels, in
// units of 1/65536 of one channel at full level.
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
    int32_t output() const;

    // CPU cycles per generator clock: every counter advances once per 16 cycles.
    static constexpr uint32_t tick = 16;

private:
    void writeRegister(uint8_t reg, uint8_t value);
    uint32_t tonePeriod(int channel) const;
    uint32_t noisePeriod() const;
    uint32_t envelopePeriod() const;
    bool heard(int channel) const;
    bool noiseHeard() const;
    void clockEnvelope();
    uint8_t channelLevel(int channel) const;

    uint8_t regs_[16] = {};
    uint8_t select_ = 0;
    bool writable_ = true;       // the select byte's top nibble must be zero
    uint32_t tickCount_ = tick;

    uint32_t toneCount_[3] = {};
    bool toneHigh_[3] = {};
    uint32_t noiseCount_ = 0;
    bool noiseHalf_ = false;     // noise steps every second period
    uint32_t lfsr_ = 1;
    uint32_t envelopeCount_ = 0;
    uint8_t envelopeStep_ = 0;   // 0..31 within the ramp
    bool envelopeRising_ = false;
    bool envelopeHeld_ = false;
    uint8_t envelopeLevel_ = 0;  // 0..31
};

// The chip on the player's bus and mixer (expansion bit 5).
std::unique_ptr<SoundChip> makeSunsoft5b(const ChipContext& context);

}  // namespace wavora
