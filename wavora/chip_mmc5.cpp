#include "chip_mmc5.h"

#include <algorithm>
#include <array>

#include "chip_runner.h"
#include "pulse_channel.h"

namespace wavora {

namespace {

constexpr uint32_t timerLength(uint16_t period) { return (uint32_t(period) + 1) * 2; }

}  // namespace

int32_t Mmc5::Pulse::output() const {
    if (!length.active() || !kDutySteps[control >> 6][step]) return 0;
    return level();
}

// One tick of the fixed frame clock, the NES chip's envelope and length
// counter. The hardware notes believe the length counter is clocked at the
// envelope rate (twice the NES chip's half-frame rate) without bench tests;
// we do that. The length table is the NES chip's (the notes' one claimed
// difference contradicts the NES length table itself).
void Mmc5::Pulse::clockFrame() {
    envelope.clockQuarterFrame();
    length.clockHalfFrame();
}

void Mmc5::write(uint16_t address, uint8_t value) {
    if (address >= 0x5000 && address <= 0x5007) {
        Pulse& p = pulse_[(address >> 2) & 1];
        switch (address & 3) {
        case 0:
            p.control = value;
            p.envelope.setControl(value);
            p.length.setHalt(value & 0x20);
            break;
        case 1: break;  // no sweep unit
        case 2: p.period = uint16_t((p.period & 0x700) | value); break;
        case 3:
            p.period = uint16_t((p.period & 0xFF) | ((value & 7) << 8));
            p.length.load(value);
            p.envelope.restart();
            p.step = 0;
            p.count = timerLength(p.period);
            break;
        }
        return;
    }
    switch (address) {
    case 0x5010:
        pcmReadMode_ = value & 0x01;
        pcmIrqEnable_ = value & 0x80;
        break;
    case 0x5011:
        if (!pcmReadMode_) pcmInput(value);
        break;
    case 0x5015:
        for (int i = 0; i < 2; ++i) pulse_[i].length.setEnabled(value & (1 << i));
        break;
    case 0x5205: multiplicand_ = value; break;
    case 0x5206: multiplier_ = value; break;
    default: break;
    }
}

// A zero does not reach the DAC; it raises the PCM interrupt condition.
void Mmc5::pcmInput(uint8_t value) {
    if (value == 0)
        pcmIrq_ = true;
    else
        pcm_ = value;
}

void Mmc5::pcmRead(uint8_t value) {
    if (pcmReadMode_) pcmInput(value);
}

uint8_t Mmc5::read(uint16_t address, bool& handled) {
    handled = true;
    const unsigned product = unsigned(multiplicand_) * multiplier_;
    switch (address) {
    case 0x5010: {
        // Bit 7 is the interrupt condition while the interrupt is enabled
        // (whether a disabled one still shows is not known; we hide it).
        // Bit 0 is the chip revision: 0, the first MMC5.
        const uint8_t status = (pcmIrq_ && pcmIrqEnable_) ? 0x80 : 0x00;
        pcmIrq_ = false;
        return status;
    }
    case 0x5015: return uint8_t((pulse_[0].length.active() ? 1 : 0) | (pulse_[1].length.active() ? 2 : 0));
    case 0x5205: return uint8_t(product);
    case 0x5206: return uint8_t(product >> 8);
    default: handled = false; return 0;
    }
}

// Cycles until the sequencer next changes the channel's output: steps
// that keep the same duty bit are passed over.
uint32_t Mmc5::Pulse::untilOutputChange() const {
    return count + (kStepsToChange[control >> 6][step] - 1u) * timerLength(period);
}

uint32_t Mmc5::untilChange() const {
    uint32_t next = frameCount_;
    // A channel at level 0 stays silent until a frame clock or a write.
    for (const Pulse& p : pulse_)
        if (p.length.active() && p.level() > 0) next = std::min(next, p.untilOutputChange());
    return next;
}

void Mmc5::advance(uint32_t cycles) {
    for (Pulse& p : pulse_) {
        // A silent channel's timer stops; a new note resets its phase anyway.
        if (!p.length.active()) continue;
        if (cycles < p.count) {
            p.count -= cycles;
            continue;
        }
        const uint32_t length = timerLength(p.period);
        const uint32_t past = cycles - p.count;
        p.step = uint8_t((p.step + 1 + past / length) & 7);
        p.count = length - past % length;
    }
    frameCount_ -= cycles;
    if (frameCount_ == 0) {
        frameCount_ = framePeriod;
        for (Pulse& p : pulse_) p.clockFrame();
    }
}

int32_t Mmc5::pulseOutput() const { return pulse_[0].output() + pulse_[1].output(); }

namespace {

// Pulses as loud as the NES pulses; PCM as loud as the DMC for the same
// value (0.561 at 127); both of the opposite polarity.
constexpr float kMmc5PulseStep = -0.1494f / 15;
constexpr float kMmc5PcmStep = -0.561f / 127;
constexpr uint16_t kRamFirst = 0x5C00, kRamLast = 0x5FF5;

// In read mode the chip watches the reads of $8000-$BFFF (opcode fetches
// included, as on the bus); in write mode those reads cost it nothing.
class Mmc5Chip : public SoundChip, private ReadWatcher {
public:
    explicit Mmc5Chip(const ChipContext& context)
        : memory_(context.memory), pulse_(context.mixer.addLine(kMmc5PulseStep)),
          pcm_(context.mixer.addLine(kMmc5PcmStep))
    {
        context.memory.claimWrite(0x5000, 0x5015, *this, true);
        context.memory.claimWrite(0x5205, 0x5206, *this, false);
        context.memory.claimWrite(kRamFirst, kRamLast, *this, false);
        context.memory.claimRead(0x5010, 0x5010, *this);
        context.memory.claimRead(0x5015, 0x5015, *this);
        context.memory.claimRead(0x5205, 0x5206, *this);
        context.memory.claimRead(kRamFirst, kRamLast, *this);
    }
    void reset() override
    {
        core_ = Mmc5{};
        ram_.fill(0);
        now_ = 0;
        watchPcmReads();
    }
    void runUntil(Cycle time) override { runCore<level>(core_, now_, time, pulse_); }
    uint8_t read(uint16_t address, Cycle time) override
    {
        if (address >= kRamFirst) return ram_[address - kRamFirst];
        runUntil(time);
        bool handled = false;
        return core_.read(address, handled);
    }
    void write(uint16_t address, uint8_t value, Cycle time) override
    {
        if (address >= kRamFirst) {
            ram_[address - kRamFirst] = value;
            return;
        }
        runUntil(time);
        core_.write(address, value);
        pulse_.set(time, level(core_));
        pcm_.set(time, float(core_.pcmOutput()));
        if (address == 0x5010) watchPcmReads();
    }

private:
    static float level(const Mmc5& core) { return float(core.pulseOutput()); }

    void readSeen(uint16_t, uint8_t value, Cycle time) override
    {
        runUntil(time);
        core_.pcmRead(value);
        pcm_.set(time, float(core_.pcmOutput()));
    }
    void watchPcmReads() { memory_.watchReads(Mmc5::pcmReadFirst, Mmc5::pcmReadLast, *this, core_.pcmReadMode()); }

    MemoryMap& memory_;
    OutputLine& pulse_;
    OutputLine& pcm_;
    Mmc5 core_;
    std::array<uint8_t, kRamLast - kRamFirst + 1> ram_{};
    Cycle now_ = 0;
};

}  // namespace

std::unique_ptr<SoundChip> makeMmc5(const ChipContext& context) { return std::make_unique<Mmc5Chip>(context); }

}  // namespace wavora
