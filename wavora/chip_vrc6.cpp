#include "chip_vrc6.h"

#include <algorithm>

#include "chip_runner.h"

namespace wavora {

int32_t Vrc6::Pulse::output() const {
    if (!enabled) return 0;
    const int32_t volume = control & 0x0F;
    const bool digitised = control & 0x80;
    const uint8_t duty = (control >> 4) & 0x07;
    return (digitised || step <= duty) ? volume : 0;
}

uint32_t Vrc6::dividerLength(uint16_t period) const { return uint32_t(period >> shift_) + 1; }

// $x001 holds the low byte of a period, $x002 the enable bit and the high nibble.
// Switching a channel on restarts its phase.
void Vrc6::writePeriod(uint16_t& period, bool& enabled, uint8_t lowOrHigh, uint8_t value, bool& resetPhase) {
    if (lowOrHigh == 1) {
        period = uint16_t((period & 0x0F00) | value);
        return;
    }
    period = uint16_t((period & 0x00FF) | ((value & 0x0F) << 8));
    const bool on = value & 0x80;
    resetPhase = on != enabled;
    enabled = on;
}

void Vrc6::write(uint16_t address, uint8_t value) {
    const unsigned unit = address >> 12;
    const uint8_t reg = address & 0x0FFF;
    if (reg > 3) return;
    if (unit == 0x9 && reg == 3) {
        halt_ = value & 0x01;
        shift_ = (value & 0x04) ? 8 : (value & 0x02) ? 4 : 0;
        return;
    }
    if (unit == 0x9 || unit == 0xA) {
        Pulse& p = pulse_[unit - 0x9];
        if (reg == 0) {
            p.control = value;
        } else if (reg <= 2) {
            bool reset = false;
            writePeriod(p.period, p.enabled, reg, value, reset);
            if (reset) {
                p.step = 15;
                p.count = dividerLength(p.period);
            }
        }
    } else if (unit == 0xB && reg <= 2) {
        if (reg == 0) {
            saw_.rate = value & 0x3F;
            return;
        }
        bool reset = false;
        writePeriod(saw_.period, saw_.enabled, reg, value, reset);
        if (reset) {
            saw_.accumulator = 0;
            saw_.clocks = 0;
            saw_.count = dividerLength(saw_.period);
        }
    }
}

// Steps until a pulse's output next changes: a high stretch lasts down to
// step 0, a low one down to the duty; the digitised mode and volume 0
// never change.
uint32_t Vrc6::Pulse::stepsToChange() const {
    if ((control & 0x80) || (control & 0x0F) == 0) return 0;
    const uint8_t duty = (control >> 4) & 0x07;
    return step <= duty ? step + 1u : uint32_t(step - duty);
}

uint32_t Vrc6::untilChange() const {
    if (halt_) return kStill;
    uint32_t next = kStill;
    for (const Pulse& p : pulse_)
        if (p.enabled && p.stepsToChange()) next = std::min(next, p.count + (p.stepsToChange() - 1) * dividerLength(p.period));
    if (saw_.enabled) next = std::min(next, saw_.count);
    return next;
}

void Vrc6::advance(uint32_t cycles) {
    if (halt_) return;
    for (Pulse& p : pulse_) {
        if (!p.enabled) continue;
        if (cycles < p.count) {
            p.count -= cycles;
            continue;
        }
        const uint32_t length = dividerLength(p.period);
        const uint32_t past = cycles - p.count;
        p.step = uint8_t((p.step - 1 - past / length) & 0x0F);
        p.count = length - past % length;
    }
    if (saw_.enabled) {
        saw_.count -= cycles;
        if (saw_.count == 0) {
            // The accumulator takes every second divider clock: six additions,
            // then the seventh step clears it, 14 clocks per saw period. The
            // hardware notes are not sure of the "every second clock"; we take
            // it because it gives the documented rate fCPU / (14 (t + 1)).
            saw_.count = dividerLength(saw_.period);
            if (++saw_.clocks == 14) {
                saw_.clocks = 0;
                saw_.accumulator = 0;
            } else if ((saw_.clocks & 1) == 0) {
                saw_.accumulator = uint8_t(saw_.accumulator + saw_.rate);
            }
        }
    }
}

int32_t Vrc6::output() const { return pulse_[0].output() + pulse_[1].output() + (saw_.enabled ? saw_.output() : 0); }

namespace {

// One DAC step: a pulse at volume 15 is about as loud as a NES pulse at 15,
// and of the opposite polarity.
constexpr float kVrc6Step = -0.1494f / 15;

class Vrc6Chip : public CoreChip<Vrc6> {
public:
    explicit Vrc6Chip(const ChipContext& context) : CoreChip(context.mixer.addLine(kVrc6Step))
    {
        for (uint16_t unit : {0x9000, 0xA000, 0xB000}) context.memory.claimWrite(unit, unit + 2, *this, true);
        context.memory.claimWrite(0x9003, 0x9003, *this, true);
    }
};

}  // namespace

std::unique_ptr<SoundChip> makeVrc6(const ChipContext& context) { return std::make_unique<Vrc6Chip>(context); }

}  // namespace wavora
