// MMC5 sound: two pulse channels like the NES chip's but without sweep and
// without the mute below period 8, clocked by their own fixed ~240 Hz frame
// clock; the 8-bit PCM channel, loaded by writes of $5011 (write mode) or by
// the CPU's reads of $8000-$BFFF (read mode); and the 8x8 multiplier at
// $5205/$5206.
// `pulseOutput` (0..30) and `pcmOutput` (0..255) are mixed by the caller,
// which also gives the chip the extra RAM at $5C00-$5FF5.
#pragma once

#include <cstdint>
#include <memory>

#include "apu_units.h"
#include "sound_chip.h"

namespace wavora {

class Mmc5 {
public:
    // $5000-$5015 and $5205/$5206; other addresses are ignored.
    void write(uint16_t address, uint8_t value);
    // $5010, $5015, $5205, $5206; `handled` tells whether the address is the chip's.
    uint8_t read(uint16_t address, bool& handled);
    // A CPU read of $8000-$BFFF that gave `value`: the PCM's input in read mode.
    void pcmRead(uint8_t value);
    bool pcmReadMode() const { return pcmReadMode_; }
    uint32_t untilChange() const;
    void advance(uint32_t cycles);
    int32_t pulseOutput() const;
    int32_t pcmOutput() const { return pcm_; }

    // CPU cycles between two envelope/length clocks: M2 / 7424, about 241 Hz.
    static constexpr uint32_t framePeriod = 7424;
    // What the PCM reads in read mode.
    static constexpr uint16_t pcmReadFirst = 0x8000, pcmReadLast = 0xBFFF;

private:
    struct Pulse {
        uint8_t control = 0;  // DDLC VVVV
        uint16_t period = 0;  // 11 bits
        LengthCounter length;
        Envelope envelope;
        uint8_t step = 0;  // 8-step sequencer
        uint32_t count = 2;
        int32_t level() const { return envelope.volume(); }
        int32_t output() const;
        uint32_t untilOutputChange() const;
        void clockFrame();
    };

    Pulse pulse_[2];
    uint32_t frameCount_ = framePeriod;
    uint8_t pcm_ = 0;
    bool pcmReadMode_ = false;
    bool pcmIrqEnable_ = false;
    bool pcmIrq_ = false;
    uint8_t multiplicand_ = 0xFF;
    uint8_t multiplier_ = 0xFF;

    void pcmInput(uint8_t value);
};

// The chip on the player's bus and mixer (expansion bit 3), with the
// extra RAM at $5C00-$5FF5.
std::unique_ptr<SoundChip> makeMmc5(const ChipContext& context);

}  // namespace wavora
