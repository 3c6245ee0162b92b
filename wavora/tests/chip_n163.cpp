// Namco 163 core: pitch against fCPU * f / (15 * 65536 * length * channels)
// for one and several active channels, the DAC shared in turn every 15
// cycles, and the sound-RAM port with its auto-increment.
#include "../chip_n163.h"

#include <gtest/gtest.h>

#include "chip_trace.h"

using namespace wavora;
using namespace wavora::test;

namespace {

void poke(Namco163& chip, uint8_t address, std::initializer_list<uint8_t> bytes) {
    chip.write(0xF800, 0x80 | address);
    for (uint8_t b : bytes) chip.write(0x4800, b);
}

// A square wave of 16 samples at nibble address 0: eight of 15, eight of 0.
void squareWave(Namco163& chip) { poke(chip, 0x00, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}); }

// Channel `n` (1..8) playing the 16-sample wave at 0 with this frequency and volume.
void channel(Namco163& chip, int n, uint32_t frequency, uint8_t volume, uint8_t topByte) {
    const uint8_t base = uint8_t(0x40 + 8 * (n - 1));
    poke(chip, base, {uint8_t(frequency), 0, uint8_t(frequency >> 8), 0, uint8_t(0xF0 | (frequency >> 16 & 3)), 0, 0,
                      uint8_t(volume | (base == 0x78 ? topByte : 0))});
}

}  // namespace

TEST(Namco163, PitchFollowsThePeriodFormulaForEachChannelCount) {
    struct Row { int channels; uint32_t frequency; };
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

TEST(Namco163, ChannelsTakeTurnsAndHoldTheirValues) {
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

TEST(Namco163, LongStretchesMatchSlotBySlot) {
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

TEST(Namco163, PortAutoIncrementsAndStopsAtTheTop) {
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

TEST(Namco163, SilentWithVolumeZero) {
    Namco163 chip;
    squareWave(chip);
    channel(chip, 8, 0x10000, 0, 0x70);
    const auto t = trace(chip, 100000, 7);
    EXPECT_EQ(peakToPeak(t), 0);
}
