// Famicom Disk System sound: one channel playing a 64-step, 6-bit wavetable,
// with a volume envelope, a modulation envelope and the modulation unit that
// bends the wave's pitch through a 32-entry table, and a master volume.
// `output` is sample * min(gain, 32) * master, with master 60, 40, 30, 24
// for the four settings (1, 2/3, 2/4, 2/5), so 0..120960. The output filter
// belongs to the mixer side.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "sound_chip.h"

namespace wavora {

class Fds {
public:
    // Back to the state the disk BIOS leaves: sound registers on, volume
    // envelope off at gain 0, envelope speed $E8.
    void reset() { *this = Fds{}; }
    void write(uint16_t address, uint8_t value);
    // $4040-$407F, $4090-$4093, $4097 (the modulation counter); `handled` tells whether the address is the chip's.
    uint8_t read(uint16_t address, bool& handled);
    // Cycles the output holds still; advance() takes at most that many.
    uint32_t untilChange() const { return silent_ ? silentStretch : toChange_; }
    void advance(uint32_t cycles)
    {
        // The common change, the wave moving on by itself, is taken here.
        if (cycles == toChange_ && waveOnly_)
            stepWave(cycles);
        else
            advanceOtherwise(cycles);
    }
    int32_t output() const { return output_; }

    // CPU cycles between two steps of the wave and modulation accumulators.
    static constexpr uint32_t tick = 16;
    static constexpr int32_t fullScale = 63 * 32 * 60;
    // The longest stretch untilChange() gives while the chip is silent.
    static constexpr uint32_t silentStretch = 1u << 20;

private:
    struct Envelope {
        uint8_t control = 0x80;  // MDSS SSSS: M = off, D = up, S = speed (and gain when off)
        uint8_t gain = 0;
        uint32_t count = 1;  // cycles to the next tick
        void write(uint8_t value);
        void clock();
    };

    uint32_t envelopePeriod(const Envelope& e) const;
    bool envelopesRun() const { return envelopesRun_; }
    void writeRegister(uint16_t address, uint8_t value);
    bool silentUntilWritten() const;
    void advanceSilently(uint32_t cycles);
    int32_t modulatedPitch() const;
    void setStep();
    void advanceOtherwise(uint32_t cycles);
    void planChange();
    void passPositionZero();
    void updateOutput();
    void findRuns();

    // Ticks to the one that takes the wave to `position` (up to 64, the wrap),
    // without a division: the quotient by the step's inverse falls short by
    // at most one, and the remainder, below two steps, tells the rest.
    uint32_t ticksToPosition(uint32_t position) const
    {
        const uint32_t way = (position << 18) - waveAccumulator_;
        const uint32_t ticks = uint32_t((uint64_t(way) * stepInverse_) >> 32);
        const uint32_t rest = way - ticks * step_;
        return ticks + (rest > 0) + (rest > step_);
    }
    // Ticks to the one that takes the wave onto another sample or back to
    // position 0; the wave runs and the output is not held.
    uint32_t ticksToNextSample() const
    {
        const uint32_t position = waveAccumulator_ >> 18;
        return ticksToPosition(wave_[position] == sample_ ? nextOther_[position] : position + 1);
    }
    // A modulation step ahead of the planned ticks takes their place.
    void limitToModulator()
    {
        if (!modRuns_) return;
        const uint32_t ticks = modForce_ ? 1 : (0x1000 - (modAccumulator_ & 0xFFF) + modPitch_ - 1) / modPitch_;
        if (ticks > plannedTicks_) return;
        plannedTicks_ = ticks;
        waveOnly_ = false;
    }
    // An envelope that is off ticks to no effect (writing it restarts its
    // timer), so only those that are on are counted.
    void countEnvelopes(uint32_t cycles)
    {
        if (!envelopesRun_) return;
        if (!(volume_.control & 0x80)) volume_.count -= cycles;
        if (!(mod_.control & 0x80)) mod_.count -= cycles;
    }
    void limitToEnvelopes()
    {
        if (!envelopesRun_) return;
        for (const Envelope* e : {&volume_, &mod_}) {
            if (e->control & 0x80 || e->count > toChange_) continue;
            toChange_ = e->count;
            waveOnly_ = false;
        }
    }
    // The planned change when it is the wave's alone: no modulation step or
    // envelope tick comes with it, the output is not held.
    void stepWave(uint32_t cycles)
    {
        const uint32_t before = waveAccumulator_ >> 18;
        waveAccumulator_ = (waveAccumulator_ + plannedTicks_ * step_) & 0xFFFFFF;
        if (modRuns_) modAccumulator_ += plannedTicks_ * modPitch_;
        tickCount_ = tick;
        countEnvelopes(cycles);
        const uint32_t position = waveAccumulator_ >> 18;
        sample_ = wave_[position];
        if (position < before) {
            passPositionZero();
            return;
        }
        output_ = int32_t(sample_) * level_;
        plannedTicks_ = ticksToNextSample();
        limitToModulator();
        toChange_ = plannedTicks_ * tick;
        limitToEnvelopes();
    }
    void runQuietTicks(uint32_t ticks);
    void clockModulator();
    void clockWave();

    uint8_t wave_[64] = {};
    uint8_t nextOther_[64] = {};  // per position the next whose sample differs, or 64
    bool runsStale_ = true;       // wave RAM written since nextOther_ was found
    uint8_t modTable_[32] = {};
    Envelope volume_, mod_;
    bool soundOn_ = true;        // $4023 bit 1
    uint16_t wavePitch_ = 0;     // 12 bits
    bool waveHalt_ = false;      // $4083 bit 7
    bool envelopeHalt_ = false;  // $4083 bit 6
    uint16_t modPitch_ = 0;
    bool modHalt_ = true;           // $4087 bit 7
    bool modForce_ = false;         // $4087 bit 6
    int8_t modCounter_ = 0;         // -64..63
    uint32_t waveAccumulator_ = 0;  // 24 bits, top 6 = wave position
    uint32_t modAccumulator_ = 0;   // 18 bits, top 5 = table index
    bool waveWritable_ = false;     // $4089 bit 7: RAM writable, output held
    uint8_t master_ = 0;
    uint8_t envelopeSpeed_ = 0xE8;  // $408A
    uint8_t outputGain_ = 0;        // volume gain as latched at wave position 0
    uint8_t sample_ = 0;            // the sample on the output
    uint32_t tickCount_ = tick;     // cycles to the next tick, 1..16
    // Worked out when the state they depend on changes.
    bool envelopesRun_ = true;   // speed $E8, neither halt bit set
    bool modRuns_ = false;       // not halted, and a pitch or the force bit
    bool silent_ = true;         // silentUntilWritten()
    uint32_t step_ = 0;          // modulatedPitch()
    uint32_t stepInverse_ = 0;   // (2^32 - 1) / step_
    uint32_t toChange_ = 0;      // cycles to the next change while not silent,
    uint32_t plannedTicks_ = 0;  // the ticks up to it,
    bool waveOnly_ = false;      // and whether it is the wave's alone
    int32_t level_ = 0;          // outputGain_ times the master level
    int32_t output_ = 0;
};

// The chip on the player's bus and mixer (expansion bit 2), with the
// output filter, a first-order low-pass at about 2 kHz.
std::unique_ptr<SoundChip> makeFds(const ChipContext& context);

}  // namespace wavora
