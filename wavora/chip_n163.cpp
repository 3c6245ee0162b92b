#include "chip_n163.h"

#include "chip_runner.h"

namespace wavora {

void Namco163::stepAddress() {
    // Auto-increment stops at the last byte; it does not wrap.
    if (autoIncrement_ && address_ < 0x7F) ++address_;
}

void Namco163::write(uint16_t address, uint8_t value) {
    if (address == 0xF800) {
        address_ = value & 0x7F;
        autoIncrement_ = value & 0x80;
    } else if (address == 0x4800) {
        ram_[address_] = value;
        stepAddress();
    }
}

uint8_t Namco163::read(uint16_t address, bool& handled) {
    handled = address == 0x4800;
    if (!handled) return 0;
    const uint8_t value = ram_[address_];
    stepAddress();
    return value;
}

// Channel registers, 8 bytes at `block`: frequency in bytes 0, 2 and the low
// bits of 4; phase in 1, 3, 5 (its top byte is the sample index); wave length
// in the top six bits of 4; wave start in 6; volume in the low nibble of 7.
// The update model is the documented (speculative) one.
void Namco163::updateChannel(unsigned block) {
    uint8_t* r = ram_ + block;
    const uint32_t frequency = r[0] | (r[2] << 8) | ((r[4] & 0x03) << 16);
    const uint32_t length = 256 - (r[4] & 0xFC);
    const uint32_t limit = length << 16;
    uint32_t phase = (r[1] | (r[3] << 8) | (r[5] << 16)) + frequency;
    if (phase >= limit) phase = phase - limit < limit ? phase - limit : phase % limit;
    r[1] = uint8_t(phase);
    r[3] = uint8_t(phase >> 8);
    r[5] = uint8_t(phase >> 16);
    const unsigned index = ((phase >> 16) + r[6]) & 0xFF;
    const int32_t sample = (ram_[index >> 1] >> ((index & 1) * 4)) & 0x0F;
    output_ = (sample - 8) * (r[7] & 0x0F);
}

void Namco163::advance(uint32_t cycles) {
    slotCount_ -= cycles;
    if (slotCount_ != 0) return;
    slotCount_ = slotCycles;
    const unsigned active = ((ram_[0x7F] >> 4) & 0x07) + 1;
    if (slot_ >= active) slot_ = 0;
    updateChannel(0x78 - 8 * slot_);
    if (++slot_ == active) slot_ = 0;
}

namespace {

// One channel alone at full volume, -120..105, against a NES pulse at 15
// (0.149 peak to peak): boards differ from 11 to 19.5 dB louder; we take
// about 12 dB, the quieter boards.
constexpr float kNamco163Step = 0.1494f * 4.0f / 225;

class Namco163Chip : public SoundChip {
public:
    explicit Namco163Chip(const ChipContext& context) : line_(context.mixer.addLine(kNamco163Step))
    {
        context.memory.claimWrite(0x4800, 0x4800, *this, true);
        context.memory.claimWrite(0xF800, 0xF800, *this, true);
        context.memory.claimRead(0x4800, 0x4800, *this);
    }
    void reset() override
    {
        core_ = Namco163{};
        now_ = 0;
    }
    void runUntil(Cycle time) override { runCore(core_, now_, time, line_, level); }
    uint8_t read(uint16_t address, Cycle time) override
    {
        runUntil(time);
        bool handled = false;
        return core_.read(address, handled);
    }
    void write(uint16_t address, uint8_t value, Cycle time) override
    {
        runUntil(time);
        core_.write(address, value);
    }

private:
    static float level(const Namco163& core) { return float(core.output()); }

    OutputLine& line_;
    Namco163 core_;
    Cycle now_ = 0;
};

}  // namespace

std::unique_ptr<SoundChip> makeNamco163(const ChipContext& context) { return std::make_unique<Namco163Chip>(context); }

}  // namespace wavora
