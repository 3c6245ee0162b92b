#include "chip_fds.h"

#include <algorithm>

#include "chip_runner.h"

namespace wavora {

namespace {

constexpr int32_t masterLevel[4] = {60, 40, 30, 24};
// Change of the modulation counter per table entry; 4 resets it to 0.
constexpr int8_t modStep[8] = {0, 1, 2, 4, 0, -4, -2, -1};

}  // namespace

void Fds::Envelope::write(uint8_t value)
{
    control = value;
    if (value & 0x80) gain = value & 0x3F;
}

void Fds::Envelope::clock()
{
    if (control & 0x80) return;
    if (control & 0x40) {
        if (gain < 32) ++gain;
    } else if (gain > 0) {
        --gain;
    }
}

uint32_t Fds::envelopePeriod(const Envelope& e) const { return 8u * ((e.control & 0x3F) + 1u) * (envelopeSpeed_ + 1u); }

void Fds::write(uint16_t address, uint8_t value)
{
    writeRegister(address, value);
    // A speed of 0 in $408A, $4083 bit 6 and a halted wave all stop the envelopes.
    envelopesRun_ = envelopeSpeed_ != 0 && !envelopeHalt_ && !waveHalt_;
    modRuns_ = !modHalt_ && (modForce_ || modPitch_ != 0);
    setStep();
    silent_ = silentUntilWritten();
    updateOutput();
    planChange();
}

void Fds::writeRegister(uint16_t address, uint8_t value)
{
    if (address == 0x4023) {
        soundOn_ = value & 0x02;
        return;
    }
    if (!soundOn_ || address < 0x4040 || address > 0x408A) return;
    if (address < 0x4080) {
        if (waveWritable_) {
            wave_[address - 0x4040] = value & 0x3F;
            runsStale_ = true;
        }
        return;
    }
    switch (address) {
    case 0x4080:
        volume_.write(value);
        volume_.count = envelopePeriod(volume_);
        // A gain of 0 silences at once; other gains wait for wave position
        // 0, where a halted wave stays.
        if (((value & 0x80) && (value & 0x3F) == 0) || waveHalt_)
            outputGain_ = uint8_t(std::min<int>(volume_.gain, 32));
        break;
    case 0x4082: wavePitch_ = uint16_t((wavePitch_ & 0xF00) | value); break;
    case 0x4083:
        wavePitch_ = uint16_t((wavePitch_ & 0x0FF) | ((value & 0x0F) << 8));
        envelopeHalt_ = value & 0x40;
        // Bit 7's effect is not settled in the hardware notes; we take the
        // reading that it halts the wave and sends it back to position 0.
        waveHalt_ = value & 0x80;
        if (envelopeHalt_) {
            volume_.count = envelopePeriod(volume_);
            mod_.count = envelopePeriod(mod_);
        }
        if (waveHalt_) {
            waveAccumulator_ = 0;
            sample_ = wave_[0];
            outputGain_ = uint8_t(std::min<int>(volume_.gain, 32));
        }
        break;
    case 0x4084:
        mod_.write(value);
        mod_.count = envelopePeriod(mod_);
        break;
    case 0x4085: modCounter_ = int8_t(((value & 0x7F) ^ 0x40) - 0x40); break;
    case 0x4086: modPitch_ = uint16_t((modPitch_ & 0xF00) | value); break;
    case 0x4087:
        modPitch_ = uint16_t((modPitch_ & 0x0FF) | ((value & 0x0F) << 8));
        modForce_ = value & 0x40;
        modHalt_ = value & 0x80;
        if (modHalt_) modAccumulator_ &= ~0x1FFFu;
        break;
    case 0x4088:
        if (!modHalt_) break;
        modTable_[(modAccumulator_ >> 13) & 31] = value & 0x07;
        modAccumulator_ = (modAccumulator_ + 0x2000) & 0x3FFFF;
        break;
    case 0x4089:
        waveWritable_ = value & 0x80;
        master_ = value & 0x03;
        break;
    case 0x408A: envelopeSpeed_ = value; break;
    default: break;
    }
}

uint8_t Fds::read(uint16_t address, bool& handled)
{
    handled = true;
    if (address >= 0x4040 && address < 0x4080)
        return uint8_t(0x40 | (waveWritable_ ? wave_[address - 0x4040] : wave_[waveAccumulator_ >> 18]));
    switch (address) {
    case 0x4090: return uint8_t(0x40 | volume_.gain);
    case 0x4091: return uint8_t(waveAccumulator_ >> 12);
    case 0x4092: return uint8_t(0x40 | mod_.gain);
    case 0x4093: return uint8_t((modAccumulator_ >> 5) & 0x7F);
    case 0x4097: return uint8_t(modCounter_ & 0x7F);
    default: handled = false; return 0;
    }
}

void Fds::setStep()
{
    step_ = uint32_t(modulatedPitch());
    stepInverse_ = step_ ? 0xFFFFFFFFu / step_ : 0;
}

// The wave's step per tick: the 12-bit pitch scaled by the modulation
// counter times the modulation gain, with the hardware's rounding.
int32_t Fds::modulatedPitch() const
{
    int32_t t = int32_t(modCounter_) * mod_.gain;
    if ((t & 0x0F) != 0 && (t & 0x800) == 0) t += 0x20;
    t = ((t + 0x400) >> 4) & 0xFF;
    return int32_t((uint32_t(wavePitch_) * uint32_t(t)) & 0xFFFFF);
}

void Fds::clockModulator()
{
    if (modHalt_) return;
    const uint32_t low = (modAccumulator_ & 0xFFF) + modPitch_;
    modAccumulator_ = (modAccumulator_ & 0x3F000) | (low & 0xFFF);
    if (low <= 0xFFF && !modForce_) return;
    const uint8_t entry = modTable_[(modAccumulator_ >> 13) & 31];
    modCounter_ = entry == 4 ? 0 : int8_t(((modCounter_ + modStep[entry] + 64) & 0x7F) - 64);
    modAccumulator_ = (modAccumulator_ + 0x1000) & 0x3FFFF;
    setStep();
}

void Fds::clockWave()
{
    if (waveHalt_) return;
    const uint32_t before = waveAccumulator_ >> 18;
    waveAccumulator_ = (waveAccumulator_ + step_) & 0xFFFFFF;
    const uint32_t position = waveAccumulator_ >> 18;
    if (position == before) return;
    if (position < before) outputGain_ = uint8_t(std::min<int>(volume_.gain, 32));
    if (!waveWritable_) sample_ = wave_[position];
}

// Nothing but a register write can take the output off 0: no gain on the
// output, none to come from the volume envelope, and a steady pitch.
bool Fds::silentUntilWritten() const
{
    const bool volumeRises = !(volume_.control & 0x80) && (volume_.control & 0x40) && envelopesRun();
    const bool modSteady = (modHalt_ || (modPitch_ == 0 && !modForce_)) && ((mod_.control & 0x80) || !envelopesRun());
    return outputGain_ == 0 && volume_.gain == 0 && !volumeRises && modSteady;
}

// Where each run of equal samples ends: a position starts a run when its
// sample differs from the one before.
void Fds::findRuns()
{
    uint8_t next = 64;
    for (int position = 63; position >= 0; --position) {
        nextOther_[position] = next;
        if (position > 0 && wave_[position - 1] != wave_[position]) next = uint8_t(position);
    }
    runsStale_ = false;
}

// The next tick that can change the output: one that moves the wave onto a
// different sample or back to position 0 (where the gain is latched), or
// that steps the modulation counter; or an envelope tick. The ticks before
// it change nothing but the accumulators.
void Fds::planChange()
{
    if (runsStale_) findRuns();
    constexpr uint32_t longest = silentStretch / tick;
    uint32_t ticks = longest;
    if (!waveHalt_ && step_ != 0) ticks = std::min(ticks, waveWritable_ ? ticksToPosition(64) : ticksToNextSample());
    waveOnly_ = ticks < longest && !waveWritable_ && !silent_;
    plannedTicks_ = ticks;
    limitToModulator();
    toChange_ = tickCount_ + (plannedTicks_ - 1) * tick;
    limitToEnvelopes();
}

void Fds::passPositionZero()
{
    const uint8_t gain = outputGain_;
    outputGain_ = uint8_t(std::min<int>(volume_.gain, 32));
    if (gain != outputGain_) silent_ = silentUntilWritten();
    updateOutput();
    planChange();
}

// A silent stretch in one go: the wave runs on at its steady pitch, the
// envelope timers keep their phase (their ticks change nothing).
void Fds::advanceSilently(uint32_t cycles)
{
    auto runOn = [cycles](uint32_t& count, uint32_t period) {
        count = cycles < count ? count - cycles : period - (cycles - count) % period;
    };
    if (envelopesRun()) {
        runOn(volume_.count, envelopePeriod(volume_));
        runOn(mod_.count, envelopePeriod(mod_));
    }
    if (cycles < tickCount_) {
        tickCount_ -= cycles;
        return;
    }
    const uint64_t ticks = 1 + (cycles - tickCount_) / tick;
    runOn(tickCount_, tick);
    if (waveHalt_) return;
    waveAccumulator_ = uint32_t((waveAccumulator_ + ticks * uint64_t(step_)) & 0xFFFFFF);
    if (!waveWritable_) sample_ = wave_[waveAccumulator_ >> 18];
    updateOutput();
}

// The ticks that change nothing, in one go: `ticks` is below the planned ones.
void Fds::runQuietTicks(uint32_t ticks)
{
    if (!waveHalt_) waveAccumulator_ = (waveAccumulator_ + ticks * step_) & 0xFFFFFF;
    if (!modHalt_) modAccumulator_ += ticks * modPitch_;
}

// Short of the planned change only quiet ticks pass. At the change, what
// falls on its cycle comes after them, an envelope tick before a wave tick
// as the hardware orders them. The state the silence depends on changes
// only on a register write, an envelope tick or the gain latched as the
// wave passes position 0.
void Fds::advanceOtherwise(uint32_t cycles)
{
    if (silent_) {
        advanceSilently(cycles);
        return;
    }
    const uint32_t ticks = cycles < tickCount_ ? 0 : 1 + (cycles - tickCount_) / tick;
    tickCount_ = tickCount_ + ticks * tick - cycles;
    if (cycles < toChange_) {
        runQuietTicks(ticks);
        toChange_ -= cycles;
        plannedTicks_ -= ticks;
        countEnvelopes(cycles);
        return;
    }
    const bool tickAtEnd = ticks > 0 && tickCount_ == tick;
    runQuietTicks(ticks - (tickAtEnd ? 1 : 0));
    bool clocked = false;
    if (envelopesRun()) {
        auto run = [this, cycles, &clocked](Envelope& e) {
            if (e.control & 0x80) return;
            if ((e.count -= cycles) != 0) return;
            e.count = envelopePeriod(e);
            e.clock();
            clocked = true;
        };
        run(volume_);
        run(mod_);
        if (clocked) setStep();
    }
    if (tickAtEnd) {
        const uint8_t gain = outputGain_;
        clockModulator();
        clockWave();
        clocked = clocked || gain != outputGain_;
    }
    if (clocked) silent_ = silentUntilWritten();
    updateOutput();
    planChange();
}

// The DAC is taken as linear; the steps measured at binary boundaries are
// not settled in the hardware notes. The gain works as a linear factor.
void Fds::updateOutput()
{
    level_ = int32_t(outputGain_) * masterLevel[master_];
    output_ = int32_t(sample_) * level_;
}

namespace {

// Full output (63 at gain 32, master 1) is about 2.4 times a NES pulse at
// volume 15 (0.149).
constexpr float kFdsStep = 2.4f * 0.1494f / Fds::fullScale;
constexpr double kFilterHz = 2000.0;

class FdsChip : public CoreChip<Fds> {
public:
    explicit FdsChip(const ChipContext& context) : CoreChip(context.mixer.addFilteredLine(kFdsStep, kFilterHz))
    {
        context.memory.claimWrite(0x4023, 0x4023, *this, true);
        context.memory.claimWrite(0x4040, 0x408A, *this, true);
        context.memory.claimRead(0x4040, 0x407F, *this);
        context.memory.claimRead(0x4090, 0x4097, *this);
    }
    uint8_t read(uint16_t address, Cycle time) override
    {
        runUntil(time);
        bool handled = false;
        const uint8_t value = core_.read(address, handled);
        return handled ? value : uint8_t(address >> 8);
    }
};

}  // namespace

std::unique_ptr<SoundChip> makeFds(const ChipContext& context) { return std::make_unique<FdsChip>(context); }

}  // namespace wavora
