#include "chip_n163.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "chip_runner.h"

namespace wavora {

namespace {
constexpr uint64_t kNoChange = UINT64_MAX;
}

Namco163::Namco163() { plan(); }

void Namco163::store(unsigned address, uint8_t value)
{
    ram_[address] = value;
    samples_[2 * address] = value & 0x0F;
    samples_[2 * address + 1] = value >> 4;
}

void Namco163::stepAddress()
{
    // Auto-increment stops at the last byte; it does not wrap.
    if (autoIncrement_ && address_ < 0x7F) ++address_;
}

void Namco163::write(uint16_t address, uint8_t value)
{
    if (address == 0xF800) {
        address_ = value & 0x7F;
        autoIncrement_ = value & 0x80;
    } else if (address == 0x4800) {
        catchUpAll();
        store(address_, value);
        stepAddress();
        fresh_ = 0xFF;
        plan();
    }
}

uint8_t Namco163::read(uint16_t address, bool& handled)
{
    handled = address == 0x4800;
    if (!handled) return 0;
    catchUpAll();
    plan();
    const uint8_t value = ram_[address_];
    stepAddress();
    return value;
}

// Channel registers, 8 bytes: frequency in bytes 0, 2 and the low bits of
// 4; phase in 1, 3, 5 (its top byte is the sample index); wave length in
// the top six bits of 4; wave start in 6; volume in the low nibble of 7.
// Each update adds the frequency to the phase, within the wave's length
// (the documented, speculative model); `times` updates are made at once.
void Namco163::update(unsigned slot, uint64_t times)
{
    Voice v = voice(slot);
    const uint32_t limit = v.limit();
    const uint64_t advanced = uint64_t(v.phase()) + uint64_t(v.frequency()) * times;
    const uint32_t phase = uint32_t(advanced < limit ? advanced : advanced % limit);
    const unsigned base = registersOf(slot);
    store(base + 1, uint8_t(phase));
    store(base + 3, uint8_t(phase >> 8));
    store(base + 5, uint8_t(phase >> 16));
    const int32_t held = (samples_[((phase >> 16) + v.r[6]) & 0xFF] - 8) * (v.r[7] & 0x0F);
    sum_ += held - held_[slot];
    held_[slot] = held;
    fresh_ &= uint8_t(~(1u << slot));
}

// Makes the channel's turns up to the present slot.
void Namco163::catchUp(unsigned slot)
{
    if (turn_[slot] >= slotsDone_) return;
    const unsigned active = activeChannels();
    const uint64_t times = (slotsDone_ - turn_[slot] + active - 1) / active;
    update(slot, times);
    turn_[slot] += times * active;
}

// Every active channel up to the present slot, and the slot that serves
// next noted, so that the turns can be laid out again from here.
void Namco163::catchUpAll()
{
    const unsigned active = activeChannels();
    for (unsigned s = 0; s < active; ++s) catchUp(s);
    if (slotsDone_ == planned_) return;
    slot_ = unsigned(((slot_ >= active ? 0 : slot_) + (slotsDone_ - planned_)) % active);
    planned_ = slotsDone_;
}

// Each active channel's next turn from the slot that serves next, and the
// turn at which its value can change.
void Namco163::plan()
{
    const unsigned active = activeChannels();
    const unsigned next = slot_ >= active ? 0 : slot_;
    for (unsigned s = 0; s < active; ++s) {
        turn_[s] = slotsDone_ + (s + active - next) % active;
        planChange(s);
    }
    findSoonest();
    recount_ = true;  // the count of channels may have changed
}

// How many samples from nibble `first` of the RAM on (counting it, at
// most `reach`) have its value; the RAM wraps at its end.
unsigned Namco163::sameSamples(unsigned first, unsigned reach) const
{
    first &= 0xFF;
    const uint8_t current = samples_[first];
    if constexpr (std::endian::native == std::endian::little) {
        // Eight at a time where the RAM does not wrap: the first byte that differs.
        if (first + reach <= 256) {
            const uint64_t pattern = 0x0101010101010101u * current;
            for (unsigned k = 1; k < reach; k += 8) {
                uint64_t word;
                std::memcpy(&word, samples_ + first + k, sizeof word);
                if (const uint64_t differ = word ^ pattern)
                    return std::min(reach, k + unsigned(std::countr_zero(differ)) / 8);
            }
            return reach;
        }
    }
    unsigned same = 1;
    while (same < reach && samples_[(first + same) & 0xFF] == current) ++same;
    return same;
}

// The first turn at which a channel's value can change: its next turn if
// its registers or the RAM were written since, else the turn that takes
// its phase to a sample of another value (looking up to 16 samples ahead,
// and not past the wave's end, where the phase wraps). A silent channel at
// volume 0 cannot change.
void Namco163::planChange(unsigned s)
{
    change_[s] = kNoChange;
    const Voice v = voice(s);
    if ((v.r[7] & 0x0F) == 0 && held_[s] == 0) return;
    uint32_t turns = 1;
    if (!(fresh_ & (1u << s))) {
        const uint32_t frequency = v.frequency();
        if (frequency == 0) return;
        const uint32_t limit = v.limit();
        const uint32_t phase = v.phase() < limit ? v.phase() : v.phase() % limit;
        const unsigned length = limit >> 16;
        const unsigned at = phase >> 16;
        const uint32_t target = (at + sameSamples(at + v.r[6], std::min(16u, length - at))) << 16;
        turns = (target - phase + frequency - 1) / frequency;
    }
    change_[s] = turn_[s] + uint64_t(turns - 1) * activeChannels();
    turns_[s] = turns;
}

void Namco163::findSoonest()
{
    soonest_ = kNoChange;
    for (unsigned s = 0, active = activeChannels(); s < active; ++s)
        if (change_[s] < soonest_) {
            soonest_ = change_[s];
            soonestSlot_ = s;
        }
}

uint32_t Namco163::untilChange() const
{
    // No wait is longer than 65536 turns of every channel.
    const uint64_t slots = std::min(soonest_ - slotsDone_, uint64_t(activeChannels()) * 65536);
    return slotCount_ + uint32_t(slots) * slotCycles;
}

void Namco163::advance(uint32_t cycles)
{
    if (cycles < slotCount_) {
        slotCount_ -= cycles;
        return;
    }
    slotsDone_ += 1 + (cycles - slotCount_) / slotCycles;
    slotCount_ = slotCycles - (cycles - slotCount_) % slotCycles;
    // Each slot serves one channel: normally only the soonest is due.
    while (soonest_ < slotsDone_) {
        const unsigned s = soonestSlot_;
        if (change_[s] + activeChannels() >= slotsDone_) {
            update(s, turns_[s]);  // the turns planned, and no more
            turn_[s] = change_[s] + activeChannels();
        } else {
            catchUp(s);
        }
        planChange(s);
        findSoonest();
    }
    if (recount_) {
        sum_ = 0;
        for (unsigned s = 0, active = activeChannels(); s < active; ++s) sum_ += held_[s];
        recount_ = false;
    }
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
