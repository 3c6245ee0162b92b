// Sunsoft 5B core: tone pitch against fCPU / (32 P), the 1.5 dB-per-step
// DAC (3 dB per volume step), the envelope's shapes and its period
// fCPU / (512 P) as a saw, the noise, and the write gate in $C000.
#include "../chip_s5b.h"

#include <gtest/gtest.h>
#include <cmath>

#include "chip_trace.h"

using namespace wavora;
using namespace wavora::test;

namespace {

void set(Sunsoft5b& chip, uint8_t reg, uint8_t value)
{
    chip.write(0xC000, reg);
    chip.write(0xE000, value);
}

}  // namespace

TEST(Sunsoft5b, TonePitchFollowsThePeriodFormula)
{
    struct Row {
        int channel;
        uint16_t period;
    };
    for (const Row& r : {Row{0, 0x0FE}, Row{1, 0x1AB}, Row{2, 0x020}, Row{0, 0xFFF}, Row{1, 1}}) {
        Sunsoft5b chip;
        set(chip, 7, uint8_t(0x3F & ~(1 << r.channel)));
        set(chip, uint8_t(2 * r.channel), r.period & 0xFF);
        set(chip, uint8_t(2 * r.channel + 1), uint8_t(r.period >> 8));
        set(chip, uint8_t(8 + r.channel), 0x0F);
        const double expected = ntscCpuHz / (32.0 * r.period);
        EXPECT_NEAR(frequency(trace(chip, 1789773, 4), 4), expected, expected * 0.005) << r.period;
    }
    // Period 0 counts as 1.
    Sunsoft5b chip;
    set(chip, 7, 0x3E);
    set(chip, 8, 0x0F);
    EXPECT_NEAR(frequency(trace(chip, 100000, 4), 4), ntscCpuHz / 32, ntscCpuHz / 32 * 0.005);
}

TEST(Sunsoft5b, VolumeStepsAreThreeDecibelsAndZeroIsSilent)
{
    auto level = [](uint8_t volume) {
        Sunsoft5b chip;
        set(chip, 7, 0x3F);  // tone and noise off: a constant level
        set(chip, 8, volume);
        trace(chip, 64);
        return chip.output();
    };
    EXPECT_EQ(level(15), 65536);
    EXPECT_EQ(level(0), 0);
    for (uint8_t v = 1; v < 15; ++v)
        EXPECT_NEAR(20 * std::log10(double(level(v)) / level(15)), -3.0 * (15 - v), 0.05) << int(v);
}

TEST(Sunsoft5b, EnvelopeShapes)
{
    // Mean levels over four ramps of 32 steps (period 1: 16 cycles a step).
    auto run = [](uint8_t shape) {
        Sunsoft5b chip;
        set(chip, 7, 0x3F);
        set(chip, 8, 0x10);
        set(chip, 0x0B, 1);
        set(chip, 0x0D, shape);
        std::vector<int32_t> means;
        for (int ramp = 0; ramp < 4; ++ramp) {
            const auto t = trace(chip, 32 * 16, 16);
            int64_t sum = 0;
            for (int32_t v : t) sum += v;
            means.push_back(int32_t(sum / long(t.size())));
        }
        return means;
    };
    const auto fall = run(0x00)[0];
    const auto rise = run(0x04)[0];
    // The same ramp either way, give or take the top level's share of one ramp.
    EXPECT_NEAR(fall, rise, 2100);
    EXPECT_GT(fall, 5000);
    struct Shape {
        uint8_t shape;
        int32_t after;
        bool repeats;
    };
    for (const Shape& s :
         {Shape{0x00, 0, false}, Shape{0x04, 0, false}, Shape{0x09, 0, false}, Shape{0x0B, 65536, false},
          Shape{0x0D, 65536, false}, Shape{0x0F, 0, false}, Shape{0x08, -1, true}, Shape{0x0A, -1, true},
          Shape{0x0C, -1, true}, Shape{0x0E, -1, true}}) {
        const auto m = run(s.shape);
        if (s.repeats) {
            // A triangle shows each end level twice per turn.
            EXPECT_NEAR(m[1], fall, 4200) << int(s.shape);
            EXPECT_NEAR(m[3], fall, 4200) << int(s.shape);
        } else {
            EXPECT_EQ(m[1], s.after) << int(s.shape);
            EXPECT_EQ(m[3], s.after) << int(s.shape);
        }
    }
}

TEST(Sunsoft5b, EnvelopeSawRepeatsAtItsPeriodFormula)
{
    for (uint16_t period : {0x0010, 0x0123}) {
        Sunsoft5b chip;
        set(chip, 7, 0x3F);
        set(chip, 9, 0x10);
        set(chip, 0x0B, period & 0xFF);
        set(chip, 0x0C, uint8_t(period >> 8));
        set(chip, 0x0D, 0x0C);  // rising saw
        const double expected = ntscCpuHz / (512.0 * period);
        EXPECT_NEAR(frequency(trace(chip, 3 * 1789773, 16), 16), expected, expected * 0.005) << period;
    }
}

TEST(Sunsoft5b, NoiseSoundsIrregularly)
{
    Sunsoft5b chip;
    set(chip, 7, 0x37);  // noise on channel A only
    set(chip, 6, 0x04);
    set(chip, 8, 0x0F);
    const auto t = trace(chip, 4000000, 128);  // one noise step per 128 cycles
    const long high = std::count(t.begin(), t.end(), 65536);
    EXPECT_EQ(high + std::count(t.begin(), t.end(), 0), long(t.size()));
    EXPECT_NEAR(double(high) / double(t.size()), 0.5, 0.05);
    long runs = 0;
    for (size_t i = 1; i < t.size(); ++i) runs += t[i] != t[i - 1];
    EXPECT_NEAR(double(runs) / double(t.size()), 0.5, 0.05);
}

TEST(Sunsoft5b, SelectWithHighBitsBlocksWrites)
{
    Sunsoft5b chip;
    set(chip, 7, 0x3F);
    chip.write(0xC000, 0x18);
    chip.write(0xE000, 0x0F);
    trace(chip, 64);
    EXPECT_EQ(chip.output(), 0);
    set(chip, 8, 0x0F);
    trace(chip, 64);
    EXPECT_EQ(chip.output(), 65536);
}

// A tone or envelope nobody hears keeps counting: a channel switched off for
// a while (and its period changed meanwhile) comes back in the phase it
// would have had, and so does the envelope a channel stops and starts
// following. (The noise's register, random all the same, waits instead.)
TEST(Sunsoft5b, CountersRunOnWhileNotHeard)
{
    struct Row {
        const char* what;
        uint8_t reg, heard, unheard;
    };
    // clang-format off
    const Row rows[] = {
        {"tone, volume 0", 8, 0x0F, 0x00},
        {"tone off in the mixer", 7, 0x3E, 0x3F},
        {"envelope not followed", 9, 0x10, 0x0F},
    };
    // clang-format on
    auto setUp = [](Sunsoft5b& chip) {
        set(chip, 7, 0x3E);
        set(chip, 0, 0x35);
        set(chip, 8, 0x0F);
        set(chip, 9, 0x10);
        set(chip, 6, 0x03);
        set(chip, 0x0B, 0x07);
        set(chip, 0x0D, 0x0E);  // a repeating triangle
    };
    for (const Row& row : rows) {
        Sunsoft5b heard, muted;
        setUp(heard);
        setUp(muted);
        set(heard, row.reg, row.heard);
        set(muted, row.reg, row.heard);
        trace(heard, 5000);
        trace(muted, 5000);
        set(muted, row.reg, row.unheard);
        trace(heard, 12345);
        trace(muted, 12345);
        for (Sunsoft5b* chip : {&heard, &muted}) {
            set(*chip, 0, 0x21);  // a shorter tone period, and a longer envelope period
            set(*chip, 0x0B, 0x0B);
        }
        trace(heard, 23456);
        trace(muted, 23456);
        set(muted, row.reg, row.heard);
        EXPECT_EQ(trace(heard, 40000, 16), trace(muted, 40000, 16)) << row.what;
    }
}
