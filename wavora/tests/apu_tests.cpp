// The NES chip's units: sweep negation per pulse, muting, length counters,
// envelope timing, the frame counter's steps, $4015, and the noise shift
// register's jump over silent stretches.
#include <gtest/gtest.h>

#include <algorithm>

#include "memory_map.h"
#include "mixer.h"
#include "nes_apu.h"
#include "dmc_channel.h"
#include "noise_channel.h"
#include "pulse_channel.h"
#include "triangle_channel.h"

namespace wavora::test {
namespace {

// Pulse 1 negates in ones' complement (t - (t >> s) - 1), pulse 2 in two's
// (t - (t >> s)): after one sweep clock from t = $100 with shift 1 the
// periods differ by one, as the timer periods show.
TEST(PulseSweep, EachPulseNegatesInItsOwnWay)
{
    struct Case {
        bool onesComplement;
        Cycle period;  // timer period in CPU cycles after one sweep
    };
    for (const Case c : {Case{true, 2 * (0x100 - 0x80 - 1 + 1)}, Case{false, 2 * (0x100 - 0x80 + 1)}}) {
        PulseChannel pulse(c.onesComplement);
        pulse.reset();
        pulse.length.setEnabled(true);
        pulse.write(0, 0x3F);
        pulse.write(1, 0x89);  // enabled, period 0, negate, shift 1
        pulse.write(2, 0x00);
        pulse.write(3, 0x01);  // t = $100
        pulse.clockHalfFrame();  // the divider starts at 0: the period changes
        EXPECT_EQ(pulse.timer.period, c.period) << c.onesComplement;
    }
}

TEST(PulseSweep, TargetsAbove7FFAndPeriodsBelow8Mute)
{
    struct Case {
        uint16_t period;
        uint8_t sweep;
        bool sounds;
    };
    const Case cases[] = {
        {0x3FF, 0x00, true},   // target $3FF + $3FF = $7FE
        {0x400, 0x00, false},  // target $800, even with the sweep off
        {0x400, 0x08, true},   // negated: harmless
        {0x007, 0x08, false},  // below 8
        {0x008, 0x08, true},
    };
    for (const Case& c : cases) {
        PulseChannel pulse(false);
        pulse.reset();
        pulse.length.setEnabled(true);
        pulse.write(0, 0x3F);
        pulse.write(1, c.sweep);
        pulse.write(2, static_cast<uint8_t>(c.period & 0xFF));
        pulse.write(3, static_cast<uint8_t>(c.period >> 8));
        EXPECT_EQ(pulse.sounding(), c.sounds) << std::hex << c.period;
    }
}

TEST(LengthCounter, LoadsFromTheTableOnlyWhileEnabled)
{
    LengthCounter length;
    length.load(0x08);
    EXPECT_FALSE(length.active()) << "disabled: no load";
    length.setEnabled(true);
    length.load(0x18);  // index 3: 2
    length.clockHalfFrame();
    EXPECT_TRUE(length.active());
    length.clockHalfFrame();
    EXPECT_FALSE(length.active());
    length.load(0x08);  // index 1: 254
    length.setHalt(true);
    for (int i = 0; i < 300; ++i) length.clockHalfFrame();
    EXPECT_TRUE(length.active()) << "halted";
    length.setEnabled(false);
    EXPECT_FALSE(length.active());
}

// Decay from 15 to 0 with period V takes 15 (V + 1) quarter frames after
// the start; with the loop flag it starts again at 15.
TEST(Envelope, DecaysOneStepPerPeriodAndLoops)
{
    for (uint8_t period : {0, 3, 15}) {
        Envelope envelope;
        envelope.setControl(period);
        envelope.restart();
        envelope.clockQuarterFrame();
        EXPECT_EQ(envelope.volume(), 15);
        int clocks = 0;
        while (envelope.volume() > 0 && clocks < 1000) envelope.clockQuarterFrame(), ++clocks;
        EXPECT_EQ(clocks, 15 * (period + 1)) << int(period);
        for (int i = 0; i < 100; ++i) envelope.clockQuarterFrame();
        EXPECT_EQ(envelope.volume(), 0);
        envelope.setControl(static_cast<uint8_t>(0x20 | period));
        for (int i = 0; i <= period; ++i) envelope.clockQuarterFrame();
        EXPECT_EQ(envelope.volume(), 15) << "looped";
    }
}

struct Apu {
    Apu() : chip(makeNesApu({map, mixer, Region::Ntsc, 1789773}))
    {
        mixer.configure(1789773, 44100);
        chip->reset();
    }
    uint8_t status(Cycle time) { return map.read(0x4015, time); }
    MemoryMap map;
    Mixer mixer;
    std::unique_ptr<SoundChip> chip;
};

// In 4-step mode the half-frame clocks fall at 14913 and 29829 cycles after
// the sequence starts (3 cycles after an even-cycle $4017 write): a length
// of 2 runs out at the second; the frame flag is set at the fourth step and
// cleared by reading it.
TEST(FrameCounter, FourStepHalfFramesAndTheFrameFlag)
{
    Apu apu;
    apu.map.write(0x4017, 0x00, 0);
    apu.map.write(0x4015, 0x01, 0);
    apu.map.write(0x4003, 0x18, 0);  // length 2
    EXPECT_EQ(apu.status(14915) & 0x01, 0x01);
    EXPECT_EQ(apu.status(14917) & 0x01, 0x01);
    EXPECT_EQ(apu.status(29831) & 0x01, 0x01);
    EXPECT_EQ(apu.status(29833) & 0x41, 0x40) << "length out, frame flag set";
    EXPECT_EQ(apu.status(29840) & 0x40, 0x00) << "the read cleared the flag";
}

TEST(FrameCounter, FiveStepModeClocksAtOnceAndSetsNoFlag)
{
    Apu apu;
    apu.map.write(0x4015, 0x01, 0);
    apu.map.write(0x4003, 0x18, 0);    // length 2
    apu.map.write(0x4017, 0x80, 10);   // one half-frame clock at once
    EXPECT_EQ(apu.status(11) & 0x01, 0x01);
    EXPECT_EQ(apu.status(10 + 3 + 14914) & 0x01, 0x00) << "second half frame";
    EXPECT_EQ(apu.status(100000) & 0x40, 0x00);
}

TEST(Status, ReportsLengthsDmcAndClearsOnDisable)
{
    Apu apu;
    apu.map.write(0x4015, 0x0F, 0);
    for (uint16_t reg : {0x4003, 0x4007, 0x400B, 0x400F}) apu.map.write(reg, 0x08, 0);
    EXPECT_EQ(apu.status(10), 0x0F);
    apu.map.write(0x4015, 0x05, 20);
    EXPECT_EQ(apu.status(30), 0x05);
    apu.map.write(0x4013, 0x01, 40);   // 17 bytes
    apu.map.write(0x4015, 0x10, 50);
    EXPECT_EQ(apu.status(60), 0x10) << "DMC bytes remaining";
    apu.map.write(0x4015, 0x00, 70);
    EXPECT_EQ(apu.status(80), 0x00);
}

// A silent stretch's shifts are made in one go when the channel sounds
// again; the register ends where one shift per expiry would have left it.
TEST(Noise, SilentStretchesKeepTheSequence)
{
    for (uint8_t mode : {0x00, 0x80}) {
        NoiseChannel stepped(Region::Ntsc), skipped(Region::Ntsc);
        for (NoiseChannel* noise : {&stepped, &skipped}) {
            noise->reset();
            noise->length.setEnabled(true);
            noise->write(2, mode);  // period 4 cycles
            noise->write(3, 0x08);
        }
        stepped.write(0, 0x3F);  // sounding: every shift made as it comes
        skipped.write(0, 0x30);  // silent: shifts only counted
        const uint32_t end = 4 * 100003;
        for (uint32_t left = end; left > 0;) {
            const uint32_t cycles = std::min(left, stepped.untilChange());
            stepped.advance(cycles);
            left -= cycles;
        }
        skipped.advance(end);
        skipped.write(0, 0x3F);
        std::vector<int> a, b;
        for (int expiry = 0; expiry < 300; ++expiry) {
            stepped.advance(4);
            skipped.advance(4);
            a.push_back(stepped.output());
            b.push_back(skipped.output());
        }
        EXPECT_EQ(a, b) << int(mode);
    }
}

// The sums that triangle, noise and DMC give over stretches of an output
// sample (while they are averaged) against the same channel moved on one
// cycle at a time, for fast and slow timers and both noise modes.
template <class Channel, class Measure, class Sums>
void expectSumsOfSteps(Channel a, Measure measure, Sums sums, const char* what)
{
    Channel b = a;
    std::vector<uint32_t> lengths;
    for (uint32_t n = 0; n < 300; ++n) lengths.push_back(1 + (n * 37 + n / 7) % 97);
    std::vector<float> got(lengths.size());
    sums(a, lengths, got);
    for (size_t i = 0; i < lengths.size(); ++i) {
        float sum = 0;
        for (uint32_t cycle = 0; cycle < lengths[i]; ++cycle) {
            sum += measure(b);
            b.advance(1);
        }
        ASSERT_EQ(got[i], sum) << what << ", stretch " << i;
    }
    EXPECT_EQ(measure(a), measure(b)) << what << ": where they end";
}

TEST(AveragedChannels, SumsOverStretchesAreThoseOfEachCycle)
{
    for (uint16_t period : {2, 5, 40, 300}) {
        TriangleChannel triangle;
        triangle.reset();
        triangle.length.setEnabled(true);
        triangle.write(0, 0xFF);
        triangle.write(2, static_cast<uint8_t>(period));
        triangle.write(3, static_cast<uint8_t>(0x08 | period >> 8));
        triangle.clockQuarterFrame();
        expectSumsOfSteps(
            triangle, [](const TriangleChannel& t) { return t.output(); },
            [](TriangleChannel& t, const std::vector<uint32_t>& l, std::vector<float>& out) {
                t.levelSums(l.data(), static_cast<int>(l.size()), out.data());
            },
            "triangle");
    }
    for (uint8_t mode : {0x00, 0x01, 0x03, 0x07, 0x80, 0x82, 0x85}) {
        NoiseChannel noise(Region::Ntsc);
        noise.reset();
        noise.length.setEnabled(true);
        noise.write(0, 0x3F);
        noise.write(2, mode);
        noise.write(3, 0x08);
        expectSumsOfSteps(
            noise, [](const NoiseChannel& n) { return n.output() ? 1.0f : 0.0f; },
            [](NoiseChannel& n, const std::vector<uint32_t>& l, std::vector<float>& out) {
                n.soundingCycles(l.data(), static_cast<int>(l.size()), out.data());
            },
            "noise");
    }
    MemoryMap map;
    for (uint8_t rate : {0x4F, 0x4C, 0x40}) {
        DmcChannel dmc(Region::Ntsc, map);
        dmc.reset();
        dmc.write(0, rate);
        dmc.write(1, 0x40);
        dmc.write(3, 0x10);
        dmc.setEnabled(true, 0);
        expectSumsOfSteps(
            dmc, [](const DmcChannel& d) { return static_cast<float>(d.output()); },
            [](DmcChannel& d, const std::vector<uint32_t>& l, std::vector<float>& out) {
                d.levelSums(l.data(), static_cast<int>(l.size()), out.data());
            },
            "DMC");
    }
}

}  // namespace
}  // namespace wavora::test
