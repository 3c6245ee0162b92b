// VRC7 sound: six two-operator FM channels (a modulator bending the
// phase of a carrier), each playing one of 15 built-in instruments or the
// custom one in registers $00-$07. The chip runs from its own 3.58 MHz
// clock and makes one sample every 72 of its clocks (49716 Hz); `output` is
// the sum of the six carriers, each -4096..4096 at full level.
#pragma once

#include <cstdint>
#include <memory>

#include "sound_chip.h"

namespace wavora {

class Vrc7 {
public:
    // `cpuHz`: the CPU clock, to place the chip's samples in CPU cycles.
    explicit Vrc7(double cpuHz = 1789772.7);
    // $9010 selects a register, $9030 writes it; other addresses are ignored.
    void write(uint16_t address, uint8_t value);
    uint32_t untilChange() const;
    void advance(uint32_t cycles);
    int32_t output() const { return output_; }

    // The same samples in blocks, for a caller that keeps the time itself:
    // one sample every period() CPU cycles (16 fraction bits), the first at
    // one period after power-up. render makes the next `count` samples;
    // skip passes over `count` samples while silent().
    uint32_t period() const { return cyclesPerSample_; }
    void render(int32_t* out, uint32_t count);
    void skip(uint32_t count) { sampleCount_ += count; }
    bool silent() const { return audible_ == 0; }

    static constexpr double chipHz = 3579545.0 / 72.0;
    // The longest stretch untilChange() gives while every channel is silent.
    static constexpr uint32_t silentStretch = 1u << 20;

private:
    static constexpr int32_t noVibrato = -128;  // increments not worked out
    enum class Stage : uint8_t { Attack, Decay, Sustain, Release };
    // What an operator's registers come to, worked out when they change.
    struct Setting {
        uint32_t multiplier = 2;                                   // times two
        int32_t attenuation = 0;                                   // total level or volume, and key scaling
        uint32_t attack = 0, decay = 0, sustain = 0, release = 0;  // envelope steps per sample
        uint32_t sustainLevel = 0;
        bool instantAttack = false, vibrato = false, tremolo = false, halfWave = false, sustained = false;
    };
    struct Operator {
        uint32_t phase = 0;           // the top 10 of 32 bits index the wave
        uint32_t increment = 0;       // phase step per sample at the current vibrato
        uint32_t level = 127u << 16;  // attenuation in 0.375 dB steps, 16 fraction bits
        Stage stage = Stage::Release;
        Setting set;
        void runEnvelope();
        uint32_t steadyFor(uint32_t limit) const;
        void runSteady(uint32_t count);
    };
    struct Channel {
        Operator op[2];            // modulator, carrier
        int32_t feedback[2] = {};  // the modulator's last two outputs
        uint32_t fnumber = 0, octave = 0;
        unsigned feedbackShift = 0;  // 0: no feedback
        bool key = false;
        bool stale = true;                 // registers changed since the setting was made
        int32_t incrementsAt = noVibrato;  // the vibrato step the increments are for
    };

    void writeRegister(uint8_t reg, uint8_t value);
    void keyChange(int channel, bool on);
    const uint8_t* patch(int channel) const;
    void settle(int channel);
    static void setIncrements(Channel& ch, int32_t vibratoStep);
    bool renderChannel(Channel& ch, int32_t* out, uint32_t count, int32_t tremolo);

    uint8_t regs_[0x40] = {};
    uint8_t select_ = 0;
    Channel channels_[6];
    uint32_t cyclesPerSample_;  // CPU cycles per chip sample, 16 fraction bits
    uint32_t untilSample_;      // the same unit
    uint32_t sampleCount_ = 0;  // drives both low-frequency oscillators
    int32_t output_ = 0;
    uint32_t audible_ = 0;  // a bit per channel whose carrier is not fully released
};

// The chip on the player's bus and mixer (expansion bit 1).
std::unique_ptr<SoundChip> makeVrc7(const ChipContext& context);

}  // namespace wavora
