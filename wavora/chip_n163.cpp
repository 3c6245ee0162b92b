#include "chip_n163.h"

#include <algorithm>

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
        touched();
    }
}

uint8_t Namco163::read(uint16_t address, bool& handled) {
    handled = address == 0x4800;
    if (!handled) return 0;
    const uint8_t value = ram_[address_];
    stepAddress();
    return value;
}

// Channel registers, 8 bytes: frequency in bytes 0, 2 and the low bits of
// 4; phase in 1, 3, 5 (its top byte is the sample index); wave length in
// the top six bits of 4; wave start in 6; volume in the low nibble of 7.
// Each update adds the frequency to the phase, within the wave's length
// (the documented, speculative model); `times` updates are made at once.
void Namco163::update(unsigned slot, uint32_t times) {
    Voice v = voice(slot);
    const uint32_t limit = v.limit();
    const uint64_t advanced = uint64_t(v.phase()) + uint64_t(v.frequency()) * times;
    const uint32_t phase = uint32_t(advanced < limit ? advanced : advanced % limit);
    v.r[1] = uint8_t(phase);
    v.r[3] = uint8_t(phase >> 8);
    v.r[5] = uint8_t(phase >> 16);
    const unsigned index = ((phase >> 16) + v.r[6]) & 0xFF;
    const int32_t sample = (ram_[index >> 1] >> ((index & 1) * 4)) & 0x0F;
    held_[slot] = (sample - 8) * (v.r[7] & 0x0F);
    fresh_ &= uint8_t(~(1u << slot));
}

// The first slot at which a channel's value can change: its next update if
// its registers or the RAM were written since, else the update that takes
// its phase to a sample of another value (looking up to 16 samples ahead).
// A silent channel at volume 0 cannot change.
uint32_t Namco163::untilChange() const {
    const unsigned active = activeChannels();
    const unsigned next = slot_ >= active ? 0 : slot_;
    uint64_t soonest = uint64_t(active) * 65536;  // slots; also the longest wait
    for (unsigned s = 0; s < active; ++s) {
        const Voice v = voice(s);
        if ((v.r[7] & 0x0F) == 0 && held_[s] == 0) continue;
        const uint64_t first = (s + active - next) % active;  // slots to its next turn
        uint64_t turns = 1;
        if (!(fresh_ & (1u << s))) {
            const uint32_t frequency = v.frequency();
            if (frequency == 0) continue;
            const uint32_t limit = v.limit();
            const uint32_t phase = v.phase() < limit ? v.phase() : v.phase() % limit;
            const unsigned length = limit >> 16;
            const unsigned at = phase >> 16;
            const auto sampleAt = [&](unsigned i) {
                const unsigned index = ((i < length ? i : i - length) + v.r[6]) & 0xFF;
                return (ram_[index >> 1] >> ((index & 1) * 4)) & 0x0F;
            };
            unsigned ahead = 1;
            while (ahead < 16 && ahead < length && sampleAt(at + ahead) == sampleAt(at)) ++ahead;
            const uint64_t target = (uint64_t(at) + ahead) << 16;
            turns = (target - phase + frequency - 1) / frequency;
        }
        soonest = std::min(soonest, first + (turns - 1) * active);
    }
    return slotCount_ + uint32_t(soonest) * slotCycles;
}

void Namco163::advance(uint32_t cycles) {
    if (cycles < slotCount_) {
        slotCount_ -= cycles;
        return;
    }
    const unsigned active = activeChannels();
    if (slot_ >= active) slot_ = 0;
    const uint32_t slots = 1 + (cycles - slotCount_) / slotCycles;
    slotCount_ = slotCycles - (cycles - slotCount_) % slotCycles;
    for (unsigned s = 0; s < active; ++s) {
        const uint32_t times = slots / active + ((s + active - slot_) % active < slots % active ? 1 : 0);
        if (times) update(s, times);
    }
    slot_ = unsigned((slot_ + slots) % active);
    sum_ = 0;
    for (unsigned s = 0; s < active; ++s) sum_ += held_[s];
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
    void runUntil(Cycle time) override { runCore<level>(core_, now_, time, line_); }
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
    static float level(const Namco163& core) { return float(core.output()) / float(core.activeChannels()); }

    OutputLine& line_;
    Namco163 core_;
    Cycle now_ = 0;
};

}  // namespace

std::unique_ptr<SoundChip> makeNamco163(const ChipContext& context) { return std::make_unique<Namco163Chip>(context); }

}  // namespace wavora
