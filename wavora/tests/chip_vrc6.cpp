// VRC6 core: pitch against fCPU / (16 (t + 1)) for the pulses and
// fCPU / (14 (t + 1)) for the saw, duty, the digitised mode, the saw's
// shape, and the frequency-control register.
#include "../chip_vrc6.h"

#include <gtest/gtest.h>

#include "chip_trace.h"

using namespace wavora;
using namespace wavora::test;

namespace {

// Programs one channel through its three consecutive registers. The enable bit, 0x80, shares the
// last write with the period's upper bits, so the channel is only switched on once its control and
// low period byte are in place. The period must fit in 12 bits, or its excess would spill over
// into the enable bit's half of that byte.
void play(Vrc6& chip, uint16_t base, uint8_t control, uint16_t period)
{
    chip.write(base, control);
    chip.write(base + 1, period & 0xFF);
    chip.write(base + 2, 0x80 | (period >> 8));
}

}  // namespace

TEST(Vrc6, PitchFollowsThePeriodFormula)
{
    struct Row {
        uint16_t base;
        uint16_t period;
        double divisor;
    };
    // With period 0x1FF a pulse takes 16 * 512 = 8192 cycles, about 218.5 Hz, while the saw at the
    // same setting takes 14 * 512 = 7168, about 249.7 Hz.
    for (const Row& r : {Row{0x9000, 0x1FF, 16}, Row{0xA000, 0x0FE, 16}, Row{0x9000, 0xABC, 16}, Row{0xB000, 0x1FF, 14},
                         Row{0xB000, 0x07F, 14}}) {
        Vrc6 chip;
        // The saw's rate of 0x20 adds up to 6 * 32 = 192, which stays below 256, so the
        // accumulator cannot wrap and add extra crossings.
        play(chip, r.base, r.base == 0xB000 ? 0x20 : 0x7F, r.period);
        const double expected = ntscCpuHz / (r.divisor * (r.period + 1));
        EXPECT_NEAR(frequency(trace(chip, 1789773 / 4), 1), expected, expected * 0.005)
            << std::hex << r.base << " " << r.period;
    }
}

TEST(Vrc6, DutyIsStepsPlusOneOfSixteenAndTheDigitisedModeIsConstant)
{
    for (int duty = 0; duty < 8; ++duty) {
        Vrc6 chip;
        play(chip, 0xA000, uint8_t(duty << 4 | 0x0C), 0x0FF);
        // 256 cycles per step, 16 steps, 20 whole periods. Duty 3 should therefore be high for a
        // quarter of the trace.
        const auto t = trace(chip, 256 * 16 * 20);
        const auto high = std::count(t.begin(), t.end(), 12);
        EXPECT_NEAR(double(high) / double(t.size()), (duty + 1) / 16.0, 0.002) << duty;
        EXPECT_EQ(std::count(t.begin(), t.end(), 0) + high, long(t.size()));
    }
    Vrc6 chip;
    // Bit 7 selects the digitised mode, with duty 0 and volume 9. A normal pulse would drop to 0
    // within the 10000 cycles, as its period is 4096.
    play(chip, 0x9000, 0x89, 0x0FF);
    const auto t = trace(chip, 10000);
    EXPECT_EQ(std::count(t.begin(), t.end(), 9), long(t.size()));
}

TEST(Vrc6, SawClimbsSixTimesByItsRateAndShowsTheTopFiveBits)
{
    Vrc6 chip;
    // Six additions of 42 make 252, which fits the 8-bit accumulator and shows as 252 >> 3 = 31.
    // The 28 samples cover two periods of 14 clocks, so the reset to 0 is seen twice.
    play(chip, 0xB000, 42, 0);  // one divider clock per CPU cycle
    const auto t = trace(chip, 28);
    // Two divider clocks per level, the accumulator adding 42 on each second.
    const std::vector<int32_t> expected = {0, 5, 5, 10, 10, 15, 15, 21, 21, 26, 26, 31, 31, 0,
                                           0, 5, 5, 10, 10, 15, 15, 21, 21, 26, 26, 31, 31, 0};
    EXPECT_EQ(t, expected);
}

TEST(Vrc6, FrequencyControlShiftsAndHalts)
{
    struct Row {
        uint8_t control;
        int shift;
    };
    // 0x06 sets both shift bits and the shift by 8 wins. Period 0xFFF becomes 0xFF with shift 4
    // and 0x0F with shift 8, giving about 437 Hz and 6991 Hz.
    for (const Row& r : {Row{0x00, 0}, Row{0x02, 4}, Row{0x04, 8}, Row{0x06, 8}}) {
        Vrc6 chip;
        chip.write(0x9003, r.control);
        play(chip, 0x9000, 0x7F, 0xFFF);
        const double expected = ntscCpuHz / (16 * ((0xFFF >> r.shift) + 1));
        EXPECT_NEAR(frequency(trace(chip, 1789773), 1), expected, expected * 0.005) << int(r.control);
    }
    Vrc6 chip;
    play(chip, 0x9000, 0x7F, 0x010);
    trace(chip, 100);
    const int32_t held = chip.output();
    chip.write(0x9003, 0x01);
    // A running pulse with period 0x010 changes level at least every 8 * 17 = 136 cycles, so 5000
    // equal samples show that the halt bit stopped it.
    const auto t = trace(chip, 5000);
    EXPECT_EQ(std::count(t.begin(), t.end(), held), long(t.size()));
}

TEST(Vrc6, DisabledChannelsAreSilentAndEnablingRestartsThePhase)
{
    Vrc6 chip;
    play(chip, 0x9000, 0x7F, 0x100);
    play(chip, 0xB000, 0x20, 0x100);
    trace(chip, 12345);
    // Clearing bit 7 disables the channel, and the low bits keep the period's upper part at 1, so
    // the later 0x81 changes nothing but the enable bit.
    chip.write(0x9002, 0x01);
    chip.write(0xB002, 0x01);
    const auto silent = trace(chip, 5000);
    EXPECT_EQ(std::count(silent.begin(), silent.end(), 0), long(silent.size()));
    chip.write(0x9002, 0x81);
    // Phase restarts at step 15: above duty 7, so the pulse starts low for 8 steps.
    const auto t = trace(chip, 257 * 8);
    // The last sample is taken after the final cycle of the eighth low step, when the pulse has
    // already moved to step 7 and gone high. Hence one sample is not 0.
    EXPECT_EQ(std::count(t.begin(), t.end(), 0), long(t.size()) - 1);
}
