// FDS core: pitch against fCPU * p / 2^22, wave RAM write protection, the
// volume envelope's tick period 8 (e + 1) (m + 1), the gain latched at wave
// position 0, master volume, and pitch modulation by the counter.
#include "../chip_fds.h"

#include <gtest/gtest.h>

#include "chip_trace.h"

using namespace wavora;
using namespace wavora::test;

namespace {

// A saw wave 0..63, full gain, the pitch `p`.
void play(Fds& chip, uint16_t pitch, uint8_t master = 0)
{
    chip.write(0x4089, 0x80);
    for (int i = 0; i < 64; ++i) chip.write(uint16_t(0x4040 + i), uint8_t(i));
    chip.write(0x4089, master);
    chip.write(0x4080, 0xA0);  // envelope off, gain 32
    chip.write(0x4082, pitch & 0xFF);
    chip.write(0x4083, uint8_t(pitch >> 8));
}

std::vector<int32_t> gains(Fds& chip, uint64_t cycles, uint32_t every)
{
    return trace(chip, cycles, every, [](Fds& c) {
        bool handled = false;
        return int32_t(c.read(0x4090, handled) & 0x3F);
    });
}

}  // namespace

TEST(Fds, PitchFollowsThePeriodFormula)
{
    for (uint16_t pitch : {0x0100, 0x0456, 0x0FFF, 0x0020}) {
        Fds chip;
        play(chip, pitch);
        const double expected = ntscCpuHz * pitch / 4194304.0;
        EXPECT_NEAR(frequency(trace(chip, 1789773, 16), 16), expected, expected * 0.005) << pitch;
    }
}

TEST(Fds, WaveRamIsWritableOnlyWhileUnprotected)
{
    Fds chip;
    play(chip, 0x100);
    chip.write(0x4045, 0x3F);  // protected: ignored
    chip.write(0x4089, 0x80);
    bool handled = false;
    EXPECT_EQ(chip.read(0x4045, handled), 0x40 | 5);
    chip.write(0x4045, 0xFF);
    EXPECT_EQ(chip.read(0x4045, handled), 0x40 | 0x3F);
    EXPECT_TRUE(handled);
    // While writable the output holds.
    const int32_t held = chip.output();
    EXPECT_EQ(peakToPeak(trace(chip, 20000, 16)), 0);
    EXPECT_EQ(chip.output(), held);
}

TEST(Fds, VolumeEnvelopeTicksEvery8TimesSpeedPlusOneTimesMultiplierPlusOne)
{
    struct Row {
        uint8_t speed;
        uint8_t multiplier;
    };
    for (const Row& r : {Row{0, 0xE8}, Row{5, 0x10}, Row{63, 1}}) {
        Fds chip;
        play(chip, 0x100);
        chip.write(0x408A, r.multiplier);
        chip.write(0x4080, 0x80);  // gain 0, then rising
        chip.write(0x4080, 0x40 | r.speed);
        const uint32_t period = 8u * (r.speed + 1u) * (r.multiplier + 1u);
        const auto g = gains(chip, 40ull * period, period);
        for (size_t i = 0; i < g.size(); ++i) EXPECT_EQ(g[i], std::min<int>(int(i) + 1, 32)) << i;
    }
    Fds chip;  // a multiplier of 0 stops the envelopes
    play(chip, 0x100);
    chip.write(0x408A, 0);
    chip.write(0x4080, 0x00);
    EXPECT_EQ(peakToPeak(gains(chip, 100000, 100)), 0);
}

TEST(Fds, GainChangesWaitForWavePositionZero)
{
    Fds chip;
    play(chip, 0x400);  // one wave cycle per 4096 cycles
    trace(chip, 4096 * 3 + 1000);
    chip.write(0x4080, 0x90);  // gain 16, mid-cycle
    const auto t = trace(chip, 4096, 16);
    int32_t lastBeforeWrap = 0;
    size_t i = 0;
    for (; i + 1 < t.size() && t[i + 1] >= t[i]; ++i) lastBeforeWrap = t[i];
    EXPECT_GT(lastBeforeWrap, 50 * 16 * 60);  // still at gain 32 up to the wrap
    EXPECT_LE(peakToPeak(t, i + 2), 63 * 16 * 60);
    chip.write(0x4080, 0x80);  // gain 0 acts at once
    EXPECT_EQ(chip.output(), 0);
}

TEST(Fds, HaltedWaveSitsAtPositionZeroAndTakesGainAtOnce)
{
    Fds chip;
    play(chip, 0x400);
    chip.write(0x4089, 0x80);
    chip.write(0x4040, 40);
    chip.write(0x4089, 0x00);
    trace(chip, 1000);
    chip.write(0x4083, 0x84);                // halt
    EXPECT_EQ(chip.output(), 40 * 32 * 60);  // the first sample at gain 32
    const auto held = trace(chip, 20000, 16);
    EXPECT_EQ(peakToPeak(held), 0);
    chip.write(0x4080, 0x88);  // gain 8
    EXPECT_EQ(chip.output(), 40 * 8 * 60);
}

TEST(Fds, SilentStretchesRunTheWaveOnAsTickByTick)
{
    // At gain 0 the chip may jump ahead; the wave must be where ticking
    // one cycle at a time puts it, and sound the same once the gain returns.
    Fds whole, cycles;
    for (Fds* chip : {&whole, &cycles}) {
        play(*chip, 0x345);
        chip->write(0x4080, 0x80);
        EXPECT_EQ(chip->output(), 0);
    }
    EXPECT_GT(whole.untilChange(), 1000u);
    trace(whole, 123457, 123457);
    trace(cycles, 123457, 1);
    bool handled = false;
    EXPECT_EQ(whole.read(0x4091, handled), cycles.read(0x4091, handled));
    for (Fds* chip : {&whole, &cycles}) chip->write(0x4080, 0xA0);
    EXPECT_EQ(trace(whole, 20000, 16), trace(cycles, 20000, 16));
}

TEST(Fds, MasterVolume)
{
    for (uint8_t master = 0; master < 4; ++master) {
        Fds chip;
        play(chip, 0x100, master);
        const int32_t expected = 63 * 32 * std::vector<int32_t>{60, 40, 30, 24}[master];
        EXPECT_EQ(peakToPeak(trace(chip, 100000, 16)), expected) << int(master);
    }
}

TEST(Fds, ModulationCounterBendsThePitch)
{
    // Counter * gain = 32 * 2: the wave step is p * (64 + 4) / 64 per tick.
    struct Row {
        uint8_t counter;
        uint8_t gain;
        double ratio;
    };
    for (const Row& r : {Row{32, 2, 68.0 / 64}, Row{0x60, 2, 60.0 / 64}, Row{0, 63, 1.0}, Row{16, 16, 80.0 / 64}}) {
        Fds chip;
        play(chip, 0x200);
        chip.write(0x4087, 0x80);  // table halted
        chip.write(0x4084, 0x80 | r.gain);
        chip.write(0x4085, r.counter);
        const double expected = ntscCpuHz * 0x200 / 4194304.0 * r.ratio;
        EXPECT_NEAR(frequency(trace(chip, 1789773, 16), 16), expected, expected * 0.005) << int(r.counter);
    }
}

TEST(Fds, ModulationEnvelopeGlidesThePitch)
{
    // Counter 32 with the mod gain rising one step per 8 * 64 * 256 cycles:
    // at gain g the wave steps p * (64 + 2 g) / 64 per tick.
    Fds chip;
    play(chip, 0x200);
    chip.write(0x4087, 0x80);  // table halted
    chip.write(0x4085, 32);
    chip.write(0x408A, 0xFF);
    chip.write(0x4084, 0x00);  // gain 0, then rising at speed 63
    chip.write(0x4084, 0x7F);
    constexpr uint32_t period = 8 * 64 * 256;
    for (int gain = 0; gain < 5; ++gain) {
        trace(chip, 10000);
        const double expected = ntscCpuHz * 0x200 / 4194304.0 * (64 + 2 * gain) / 64;
        EXPECT_NEAR(frequency(trace(chip, period - 20000, 16), 16), expected, expected * 0.005) << gain;
        trace(chip, 10000);
    }
}

TEST(Fds, ModulationTableStepsTheCounter)
{
    // Entries +1, +2, reset, -1 in turns; mod pitch $800 steps once per two ticks.
    Fds chip;
    play(chip, 0x200);
    chip.write(0x4087, 0x80);
    for (int i = 0; i < 32; ++i) chip.write(0x4088, std::vector<uint8_t>{1, 2, 4, 7}[i % 4]);
    chip.write(0x4085, 0x3E);  // 62
    chip.write(0x4086, 0x00);
    chip.write(0x4087, 0x08);
    const auto counter = trace(chip, 32 * 16, 32, [](Fds& c) {
        bool handled = false;
        return int32_t(c.read(0x4097, handled) & 0x7F);
    });
    // Each entry serves two steps: +1 +1 +2 +2 0 0 -1 -1; 62 + 2 wraps to -64.
    const std::vector<int32_t> expected = {63, 0x40, 0x42, 0x44, 0, 0, 0x7F, 0x7E, 0x7F, 0, 2, 4, 0, 0, 0x7F, 0x7E};
    EXPECT_EQ(counter, expected);
}

TEST(Fds, WholeStridesMatchCycleByCycle)
{
    // The core jumps from one output change to the next; every stride it
    // takes must end where one cycle at a time ends, with no change inside.
    // At full gain the output must also be, at every cycle, the sample at
    // the wave's position ($4040 reads it while the RAM is protected).
    using Writes = std::vector<std::pair<uint16_t, uint8_t>>;
    struct Row {
        const char* what;
        bool fullGain;
        Writes writes;
    };
    Writes runs = {{0x4089, 0x80}};  // a wave of runs of 16, 8, 4, 2 and 1 equal samples
    for (int i = 0; i < 64; ++i)
        runs.push_back({uint16_t(0x4040 + i), uint8_t(i < 16 ? 9 : i < 24 ? 50 : i < 28 ? 9 : i)});
    runs.insert(runs.end(), {{0x4089, 0x00}, {0x4083, 0x81}, {0x4083, 0x01}});  // and back to position 0
    // clang-format off
    const Row rows[] = {
        {"a wave of runs", true, runs},
        {"volume envelope falling", false, {{0x4080, 0x03}}},
        {"vibrato from the table", true, {{0x4087, 0x80}, {0x4088, 1}, {0x4088, 7}, {0x4088, 4}, {0x4088, 2},
                                          {0x4084, 0x8C}, {0x4086, 0x37}, {0x4087, 0x00}}},
        {"mod envelope rising, forced steps", true,
         {{0x4087, 0x80}, {0x4088, 1}, {0x4085, 0x20}, {0x4084, 0x41}, {0x4087, 0x40}}},
        {"more than a position a tick", true, {{0x4082, 0xFF}, {0x4083, 0x0F}, {0x4084, 0xBF}, {0x4085, 0x3F}}},
        {"a step of 1 a tick", true, {{0x4082, 0x01}, {0x4083, 0x00}, {0x4084, 0x90}, {0x4085, 0x41}}},
        {"halted wave, envelopes stopped", true, {{0x4083, 0xC1}, {0x4080, 0x45}}},
    };
    // clang-format on
    for (const Row& r : rows) {
        Fds whole, cycles;
        for (Fds* chip : {&whole, &cycles}) {
            play(*chip, 0x0123);
            chip->write(0x4083, 0x81);  // halting takes the gain at once
            chip->write(0x4083, 0x01);
            chip->write(0x408A, 0x03);
            for (const auto& [address, value] : r.writes) chip->write(address, value);
        }
        uint64_t time = 0;
        for (int stride = 0; stride < 3000 && time < 400000; ++stride) {
            const uint32_t n = whole.untilChange();
            whole.advance(n);
            for (uint32_t i = 0; i < n; ++i) {
                const int32_t before = cycles.output();
                cycles.advance(1);
                bool handled = false;
                if (r.fullGain) {
                    ASSERT_EQ(cycles.output(), (cycles.read(0x4040, handled) & 0x3F) * 32 * 60)
                        << r.what << " at " << time + i;
                }
                if (i + 1 < n) {
                    ASSERT_EQ(cycles.output(), before) << r.what << " changed inside a stride at " << time + i;
                }
            }
            time += n;
            bool handled = false;
            ASSERT_EQ(whole.output(), cycles.output()) << r.what << " at " << time;
            for (uint16_t reg : {0x4090, 0x4091, 0x4092, 0x4093, 0x4097})
                ASSERT_EQ(whole.read(reg, handled), cycles.read(reg, handled)) << r.what << " $" << std::hex << reg;
        }
    }
}
