// Namco 163 core: pitch against fCPU * f / (15 * 65536 * length * channels)
// for one and several active channels, the DAC shared in turn every 15
// cycles, and the sound-RAM port with its auto-increment.
#include "../chip_n163.h"

#include <gtest/gtest.h>

#include "chip_trace.h"

using namespace wavora;
using namespace wavora::test;

namespace {

void poke(Namco163& chip, uint8_t address, std::initializer_list<uint8_t> bytes)
{
    chip.write(0xF800, 0x80 | address);
    for (uint8_t b : bytes) chip.write(0x4800, b);
}

// A square wave of 16 samples at nibble address 0: eight of 15, eight of 0.
void squareWave(Namco163& chip) { poke(chip, 0x00, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}); }

// Channel `n` (1..8) playing the 16-sample wave at 0 with this frequency and volume.
void channel(Namco163& chip, int n, uint32_t frequency, uint8_t volume, uint8_t topByte)
{
    const uint8_t base = uint8_t(0x40 + 8 * (n - 1));
    poke(chip, base,
         {uint8_t(frequency), 0, uint8_t(frequency >> 8), 0, uint8_t(0xF0 | (frequency >> 16 & 3)), 0, 0,
          uint8_t(volume | (base == 0x78 ? topByte : 0))});
}

}  // namespace

TEST(Namco163, PitchFollowsThePeriodFormulaForEachChannelCount)
{
    struct Row {
        int channels;
        uint32_t frequency;
    };
    for (const Row& r : {Row{1, 0x01000}, Row{1, 0x2A000}, Row{4, 0x08000}, Row{8, 0x10000}}) {
        Namco163 chip;
        squareWave(chip);
        channel(chip, 8, r.frequency, 15, uint8_t((r.channels - 1) << 4));
        const double expected = ntscCpuHz * r.frequency / (15.0 * 65536 * 16 * r.channels);
        // Channel 8 is on the DAC only in its own slot, the first: sample there.
        trace(chip, 15);
        const auto t = trace(chip, 1789773, 15 * uint32_t(r.channels));
        EXPECT_NEAR(frequency(t, 15 * uint32_t(r.channels)), expected, expected * 0.005) << r.channels;
    }
}

TEST(Namco163, ChannelsTakeTurnsAndHoldTheirValues)
{
    Namco163 chip;
    squareWave(chip);
    // Two channels holding still (frequency 0) at different volumes.
    channel(chip, 8, 0, 3, 0x10);
    channel(chip, 7, 0, 5, 0);
    EXPECT_EQ(chip.activeChannels(), 2u);
    const auto t = trace(chip, 15 * 6, 15);
    // Sample 0 of the wave is 15: (15 - 8) * volume; channel 8 takes the
    // first slot, channel 7 the second, and both hold.
    const std::vector<int32_t> expected = {21, 21 + 35, 21 + 35, 21 + 35, 21 + 35, 21 + 35};
    EXPECT_EQ(t, expected);
}

TEST(Namco163, LongStretchesMatchSlotBySlot)
{
    // Four channels at different frequencies, run in one stretch and in
    // single slots: the same phases and the same output.
    auto setUp = [](Namco163& chip) {
        squareWave(chip);
        channel(chip, 8, 0x12345, 15, 0x30);
        channel(chip, 7, 0x01F00, 9, 0);
        channel(chip, 6, 0x33333, 4, 0);
        channel(chip, 5, 0x00777, 11, 0);
    };
    Namco163 whole, slots;
    setUp(whole);
    setUp(slots);
    trace(whole, 100000, 100000);
    trace(slots, 100000, 1);
    EXPECT_EQ(whole.output(), slots.output());
    bool handled = false;
    for (uint8_t a = 0x58; a < 0x80; ++a) {
        whole.write(0xF800, a);
        slots.write(0xF800, a);
        EXPECT_EQ(whole.read(0x4800, handled), slots.read(0x4800, handled)) << int(a);
    }
}

TEST(Namco163, PortAutoIncrementsAndStopsAtTheTop)
{
    Namco163 chip;
    poke(chip, 0x7D, {1, 2, 3, 4});  // the last write lands on $7F again
    chip.write(0xF800, 0xFD);
    bool handled = false;
    std::vector<int> read;
    for (int i = 0; i < 4; ++i) read.push_back(chip.read(0x4800, handled));
    EXPECT_TRUE(handled);
    EXPECT_EQ(read, (std::vector<int>{1, 2, 4, 4}));
    chip.write(0xF800, 0x10);  // no auto-increment
    chip.write(0x4800, 0xAB);
    chip.write(0x4800, 0xCD);
    EXPECT_EQ(chip.read(0x4800, handled), 0xCD);
    EXPECT_EQ(chip.read(0x4800, handled), 0xCD);
    chip.read(0x4801, handled);
    EXPECT_FALSE(handled);
}

TEST(Namco163, SilentWithVolumeZero)
{
    Namco163 chip;
    squareWave(chip);
    channel(chip, 8, 0x10000, 0, 0x70);
    const auto t = trace(chip, 100000, 7);
    EXPECT_EQ(peakToPeak(t), 0);
}

namespace {

// The chip as its notes describe it, one slot at a time: every 15 cycles
// the next active channel adds its frequency to its phase and holds its
// sample. The core under test skips the slots that change nothing.
struct SlotBySlot {
    uint8_t ram[128] = {};
    unsigned slot = 0;
    int32_t held[8] = {};
    unsigned active() const { return ((ram[0x7F] >> 4) & 7) + 1; }
    void runSlot()
    {
        if (slot >= active()) slot = 0;
        uint8_t* r = ram + 0x78 - 8 * slot;
        const uint32_t limit = (256u - (r[4] & 0xFC)) << 16;
        const uint32_t frequency = r[0] | (r[2] << 8) | ((r[4] & 3) << 16);
        const uint32_t phase = uint32_t((uint64_t(r[1] | (r[3] << 8) | (r[5] << 16)) + frequency) % limit);
        r[1] = uint8_t(phase);
        r[3] = uint8_t(phase >> 8);
        r[5] = uint8_t(phase >> 16);
        const unsigned index = ((phase >> 16) + r[6]) & 0xFF;
        held[slot] = (((ram[index >> 1] >> ((index & 1) * 4)) & 0x0F) - 8) * (r[7] & 0x0F);
        slot = (slot + 1) % active();
    }
    int32_t output() const
    {
        int32_t sum = 0;
        for (unsigned s = 0; s < active(); ++s) sum += held[s];
        return sum;
    }
};

}  // namespace

// Waves of several lengths and shapes on up to eight channels, with writes
// between the stretches that change frequencies, volumes, the wave and the
// count of channels: after every slot the core's output is the slot-by-slot
// model's, and so are the phases read back. (The waves lie apart from the
// registers of the active channels.)
TEST(Namco163, MatchesTheChipRunSlotBySlotAcrossWrites)
{
    struct Write {
        uint8_t address, value;
    };
    // clang-format off
    const std::vector<std::vector<Write>> stretches = {
        // A sawtooth of 32 samples at 0 for channels 8 and 6, a short
        // square of 4 at nibble 64 for channel 7; three channels.
        {{0x00, 0x10}, {0x01, 0x32}, {0x02, 0x54}, {0x03, 0x76}, {0x04, 0x98}, {0x05, 0xBA}, {0x06, 0xDC},
         {0x07, 0xFE}, {0x08, 0x10}, {0x09, 0x32}, {0x0A, 0x54}, {0x0B, 0x76}, {0x0C, 0x98}, {0x0D, 0xBA},
         {0x0E, 0xDC}, {0x0F, 0xFE}, {0x20, 0xFF}, {0x21, 0x00},
         {0x78, 0x00}, {0x7A, 0x21}, {0x7C, 0xE0}, {0x7E, 0x00}, {0x7F, 0x2F},
         {0x70, 0x00}, {0x72, 0x90}, {0x74, 0xFC}, {0x76, 0x40}, {0x77, 0x09},
         {0x68, 0x33}, {0x6A, 0x02}, {0x6C, 0xE1}, {0x6E, 0x08}, {0x6F, 0x05}},
        {{0x7A, 0x80}, {0x77, 0x00}},  // channel 8 faster, channel 7 silent
        {{0x7F, 0x7F}, {0x40, 0xFF}, {0x42, 0xFF}, {0x44, 0xE3}, {0x47, 0x0C}},  // eight channels
        {{0x05, 0x00}, {0x06, 0xFF}},  // the wave changes under the channels
        {{0x7F, 0x0F}},                // one channel again
        {{0x7C, 0x80}, {0x7D, 0x70}},  // a 128-sample wave, its phase written past the start
    };
    // clang-format on
    Namco163 chip;
    SlotBySlot model;
    bool handled = false;
    chip.advance(1);  // the model's slots fall at the ends of the core's
    for (const std::vector<Write>& writes : stretches) {
        for (const Write& w : writes) {
            chip.write(0xF800, w.address);
            chip.write(0x4800, w.value);
            model.ram[w.address] = w.value;
        }
        for (int slot = 0; slot < 20000; ++slot) {
            model.runSlot();
            for (uint32_t left = Namco163::slotCycles; left > 0;) {
                const uint32_t n = std::min(chip.untilChange(), left);
                chip.advance(n);
                left -= n;
            }
            ASSERT_EQ(chip.output(), model.output()) << "stretch " << &writes - &stretches[0] << ", slot " << slot;
        }
        for (uint8_t a = 0x40; a < 0x80; ++a) {
            chip.write(0xF800, a);
            ASSERT_EQ(chip.read(0x4800, handled), model.ram[a]) << int(a);
        }
    }
}
