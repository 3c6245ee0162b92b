// MMC5 core: pulse pitch against fCPU / (16 (t + 1)) with no mute below
// period 8, the length counter and envelope on the fixed 7424-cycle frame
// clock, the PCM level in both modes, and the multiplier.
#include "../chip_mmc5.h"

#include <gtest/gtest.h>

#include "chip_trace.h"

using namespace wavora;
using namespace wavora::test;

namespace {

void note(Mmc5& chip, int channel, uint8_t control, uint16_t period, uint8_t lengthIndex)
{
    const uint16_t base = uint16_t(0x5000 + 4 * channel);
    chip.write(0x5015, 0x03);
    chip.write(base, control);
    chip.write(base + 2, period & 0xFF);
    chip.write(base + 3, uint8_t(lengthIndex << 3 | (period >> 8)));
}

std::vector<int32_t> pulses(Mmc5& chip, uint64_t cycles, uint32_t every = 1)
{
    return trace(chip, cycles, every, [](const Mmc5& c) { return c.pulseOutput(); });
}

}  // namespace

TEST(Mmc5, PulsePitchFollowsThePeriodFormulaEvenBelowEight)
{
    for (uint16_t period : {0x1FC, 0x0A9, 0x7FF, 0x004}) {
        for (int channel : {0, 1}) {
            Mmc5 chip;
            note(chip, channel, 0xBF, period, 1);  // duty 50 %, halted length, volume 15
            const double expected = ntscCpuHz / (16.0 * (period + 1));
            EXPECT_NEAR(frequency(pulses(chip, 600000), 1), expected, expected * 0.005) << period << " " << channel;
        }
    }
}

TEST(Mmc5, LengthCounterRunsOnTheFrameClock)
{
    // Length index 0 loads 10: the note ends on the 10th frame clock.
    Mmc5 chip;
    note(chip, 0, 0x9F, 0x100, 0);
    const auto status = trace(chip, 12 * Mmc5::framePeriod, Mmc5::framePeriod / 2, [](Mmc5& c) {
        bool handled = false;
        return int32_t(c.read(0x5015, handled));
    });
    for (size_t i = 0; i < status.size(); ++i) EXPECT_EQ(status[i], i < 19 ? 1 : 0) << i;
    const auto after = pulses(chip, 10000);
    EXPECT_EQ(peakToPeak(after), 0);
}

TEST(Mmc5, EnvelopeDecaysOneStepPerClockAtPeriodZero)
{
    Mmc5 chip;
    note(chip, 1, 0x80, 0x040, 1);  // duty 50 %, decaying envelope of period 0
    // The top level in a quarter of each frame-clock period, away from the clocks.
    pulses(chip, Mmc5::framePeriod / 2);
    std::vector<int32_t> levels;
    for (int clock = 0; clock < 18; ++clock) {
        levels.push_back(peakToPeak(pulses(chip, Mmc5::framePeriod / 4)));
        pulses(chip, Mmc5::framePeriod * 3 / 4);
    }
    const std::vector<int32_t> expected = {0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0};
    EXPECT_EQ(levels, expected);
}

TEST(Mmc5, PcmTakesNonZeroWritesOnly)
{
    Mmc5 chip;
    EXPECT_EQ(chip.pcmOutput(), 0);
    chip.write(0x5011, 0xC0);
    EXPECT_EQ(chip.pcmOutput(), 0xC0);
    chip.write(0x5011, 0x00);
    EXPECT_EQ(chip.pcmOutput(), 0xC0);
    chip.write(0x5010, 0x81);  // read mode: writes do not reach the DAC
    chip.write(0x5011, 0x20);
    EXPECT_EQ(chip.pcmOutput(), 0xC0);
}

TEST(Mmc5, PcmReadModeTakesTheBytesReadAndFlagsZeros)
{
    Mmc5 chip;
    bool handled = false;
    auto status = [&] { return chip.read(0x5010, handled); };
    chip.pcmRead(0x50);  // write mode: reads do not reach the DAC
    EXPECT_EQ(chip.pcmOutput(), 0);
    chip.write(0x5010, 0x81);
    EXPECT_TRUE(chip.pcmReadMode());
    chip.pcmRead(0x50);
    EXPECT_EQ(chip.pcmOutput(), 0x50);
    EXPECT_EQ(status(), 0x00);
    chip.pcmRead(0x00);  // a zero keeps the level and raises the flag
    EXPECT_EQ(chip.pcmOutput(), 0x50);
    EXPECT_EQ(status(), 0x80);
    EXPECT_EQ(status(), 0x00);  // the read cleared it
    chip.write(0x5010, 0x01);   // interrupt disabled: the flag does not show
    chip.pcmRead(0x00);
    EXPECT_EQ(status(), 0x00);
    chip.write(0x5010, 0x00);  // back to write mode
    EXPECT_FALSE(chip.pcmReadMode());
    chip.pcmRead(0x60);
    EXPECT_EQ(chip.pcmOutput(), 0x50);
    chip.write(0x5011, 0x60);
    EXPECT_EQ(chip.pcmOutput(), 0x60);
    chip.write(0x5010, 0x80);  // a zero written raises the flag too
    chip.write(0x5011, 0x00);
    EXPECT_EQ(status(), 0x80);
    EXPECT_EQ(chip.pcmOutput(), 0x60);
}

TEST(Mmc5, MultiplierGivesTheSixteenBitProduct)
{
    struct Row {
        uint8_t a, b;
        uint16_t product;
    };
    for (const Row& r : {Row{0xFF, 0xFF, 0xFE01}, Row{0x12, 0x34, 0x03A8}, Row{0, 0x99, 0}, Row{1, 1, 1}}) {
        Mmc5 chip;
        chip.write(0x5205, r.a);
        chip.write(0x5206, r.b);
        bool handled = false;
        EXPECT_EQ(chip.read(0x5205, handled), r.product & 0xFF);
        EXPECT_EQ(chip.read(0x5206, handled), r.product >> 8);
        EXPECT_TRUE(handled);
    }
    bool handled = true;
    Mmc5 chip;
    chip.read(0x5207, handled);
    EXPECT_FALSE(handled);
}
