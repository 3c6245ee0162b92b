// VRC7 core: the carrier's pitch against 49716 Hz * fnum / 2^(19 - octave)
// and the multiplier, key on and off with the release and the channel's
// sustain bit, 3 dB volume steps, the sustain of a sustained instrument,
// tremolo depth and rate, every built-in instrument sounding, and blocks
// of samples against one sample at a time.
#include "../chip_vrc7.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "chip_trace.h"

using namespace wavora;
using namespace wavora::test;

namespace {

constexpr uint32_t cyclesPerSample = 36;  // at the NTSC CPU clock

void set(Vrc7& chip, uint8_t reg, uint8_t value) {
    chip.write(0x9010, reg);
    chip.write(0x9030, value);
}

// A custom instrument close to a pure sine: the modulator fully attenuated,
// carrier sustained with instant attack, no decay, sustain level 0.
void pureSine(Vrc7& chip, uint8_t carrierFlags = 0x21, uint8_t release = 0x08) {
    const uint8_t patch[8] = {0x21, carrierFlags, 0x3F, 0x00, 0xF0, 0xF0, 0x0F, release};
    for (uint8_t i = 0; i < 8; ++i) set(chip, i, patch[i]);
}

void keyOn(Vrc7& chip, int channel, uint16_t fnumber, uint8_t octave, uint8_t instrumentVolume, bool sustain = false) {
    set(chip, uint8_t(0x30 + channel), instrumentVolume);
    set(chip, uint8_t(0x10 + channel), fnumber & 0xFF);
    set(chip, uint8_t(0x20 + channel), uint8_t((sustain ? 0x20 : 0) | 0x10 | octave << 1 | (fnumber >> 8)));
}

std::vector<int32_t> samples(Vrc7& chip, uint32_t count) { return trace(chip, uint64_t(count) * cyclesPerSample, cyclesPerSample); }

}  // namespace

TEST(Vrc7, PitchFollowsTheFNumberFormula) {
    struct Row { int channel; uint16_t fnumber; uint8_t octave; uint8_t multiplier; };
    for (const Row& r : {Row{0, 0x120, 4, 1}, Row{3, 0x1C5, 3, 1}, Row{5, 0x0AB, 5, 1}, Row{1, 0x100, 2, 3}, Row{2, 0x150, 3, 0}}) {
        Vrc7 chip;
        pureSine(chip, uint8_t(0x20 | r.multiplier));
        keyOn(chip, r.channel, r.fnumber, r.octave, 0x00);
        const double multiple = r.multiplier == 0 ? 0.5 : r.multiplier;
        const double expected = Vrc7::chipHz * r.fnumber / std::pow(2.0, 19 - r.octave) * multiple;
        EXPECT_NEAR(frequency(samples(chip, 49716), cyclesPerSample), expected, expected * 0.005) << r.fnumber;
    }
}

TEST(Vrc7, VolumeStepsAreThreeDecibels) {
    auto peak = [](uint8_t volume) {
        Vrc7 chip;
        pureSine(chip);
        keyOn(chip, 0, 0x120, 4, volume);
        return peakToPeak(samples(chip, 4000), 1000);
    };
    const double full = peak(0);
    EXPECT_GT(full, 7000);
    for (uint8_t v : {1, 2, 4, 8, 15}) EXPECT_NEAR(20 * std::log10(peak(v) / full), -3.0 * v, 0.4) << int(v);
}

TEST(Vrc7, KeyOffReleasesAndTheSustainBitSlowsTheRelease) {
    auto decay = [](bool sustainBit) {
        Vrc7 chip;
        pureSine(chip, 0x21, 0x0C);
        keyOn(chip, 0, 0x120, 4, 0x00, sustainBit);
        samples(chip, 2000);
        set(chip, 0x20, sustainBit ? 0x29 : 0x09);  // key off
        // Samples until the channel is down by 20 dB.
        const int32_t start = peakToPeak(samples(chip, 200));
        for (int n = 1; n < 200; ++n)
            if (peakToPeak(samples(chip, 200)) < start / 10) return n * 200;
        return 200 * 200;
    };
    const int fast = decay(false), slow = decay(true);
    EXPECT_LT(fast, 4000);
    EXPECT_GT(slow, 4 * fast);
}

TEST(Vrc7, SustainedInstrumentHoldsWhileKeyed) {
    Vrc7 chip;
    pureSine(chip);
    keyOn(chip, 0, 0x120, 4, 0x00);
    const auto t = samples(chip, 49716);
    EXPECT_NEAR(peakToPeak(t, 40000), peakToPeak(t, 1000, 2000), 100);
    // Releasing to silence, and a new key-on sounds again.
    set(chip, 0x20, 0x09);
    samples(chip, 49716);
    EXPECT_LT(peakToPeak(samples(chip, 1000)), 50);
    set(chip, 0x20, 0x19);
    EXPECT_GT(peakToPeak(samples(chip, 1000), 500), 7000);
}

TEST(Vrc7, TremoloSwingsAbout4_8DecibelsAt3_7Hertz) {
    Vrc7 chip;
    pureSine(chip, 0xA1);  // carrier with tremolo
    keyOn(chip, 0, 0x120, 4, 0x00);
    std::vector<int32_t> levels;  // peak-to-peak per 256 samples over one second
    for (int i = 0; i < 194; ++i) levels.push_back(peakToPeak(samples(chip, 256)));
    const auto [lo, hi] = std::minmax_element(levels.begin() + 20, levels.end());
    EXPECT_NEAR(20 * std::log10(double(*hi) / *lo), 4.8, 0.6);
    // Count the level's dips: 3.7 per second.
    const double mid = (*lo + *hi) / 2.0;
    int dips = 0;
    for (size_t i = 1; i < levels.size(); ++i) dips += levels[i - 1] >= mid && levels[i] < mid;
    EXPECT_GE(dips, 3);
    EXPECT_LE(dips, 4);
}

TEST(Vrc7, EveryBuiltInInstrumentSoundsOnEveryChannel) {
    for (uint8_t instrument = 1; instrument < 16; ++instrument) {
        Vrc7 chip;
        for (int c = 0; c < 6; ++c) keyOn(chip, c, uint16_t(0x100 + 0x20 * c), 4, uint8_t(instrument << 4));
        EXPECT_GT(peakToPeak(samples(chip, 8000), 2000), 2000) << int(instrument);
    }
}

TEST(Vrc7, SilentStretchesKeepTheOscillatorsInStep) {
    // Silent, the chip may jump ahead; a note keyed afterwards (with
    // tremolo, which runs on the sample count) must sound as when every
    // sample was made.
    Vrc7 whole, samplewise;
    for (Vrc7* chip : {&whole, &samplewise}) pureSine(*chip, 0xA1);
    EXPECT_GT(whole.untilChange(), 100000u);
    trace(whole, 1234567, 1234567);
    samples(samplewise, 1234567 / cyclesPerSample);
    trace(samplewise, 1234567 % cyclesPerSample);
    for (Vrc7* chip : {&whole, &samplewise}) keyOn(*chip, 0, 0x120, 4, 0x00);
    EXPECT_EQ(samples(whole, 20000), samples(samplewise, 20000));
}

TEST(Vrc7, BlocksGiveTheSamplesOfOneAtATime) {
    // Notes on every channel with every instrument, the custom one with
    // changing rates, key-offs with and without the sustain bit: the block
    // path, which holds each operator's attenuation over a stretch, must
    // make exactly the samples of one sample at a time.
    Vrc7 single, blocks;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::vector<int32_t> one, many, block(300);
    for (int event = 0; event < 600; ++event) {
        const uint32_t count = next(8) == 0 ? 2000 + next(4000) : 1 + next(300);
        for (uint32_t i = 0; i < count; ++i) {
            single.render(block.data(), 1);
            one.push_back(block[0]);
        }
        for (uint32_t done = 0; done < count;) {
            const uint32_t n = std::min(count - done, 1 + next(256));
            blocks.render(block.data(), n);
            many.insert(many.end(), block.begin(), block.begin() + n);
            done += n;
        }
        const int channel = int(next(6));
        const uint8_t kinds[] = {uint8_t(next(8)), uint8_t(0x10 + channel), uint8_t(0x20 + channel), uint8_t(0x30 + channel)};
        const uint8_t reg = kinds[next(4)];
        const uint8_t value = uint8_t(next(256));
        for (Vrc7* chip : {&single, &blocks}) set(*chip, reg, value);
    }
    ASSERT_EQ(one.size(), many.size());
    EXPECT_GT(std::count_if(one.begin(), one.end(), [](int32_t v) { return v != 0; }), int(one.size() / 2));
    for (size_t i = 0; i < one.size(); ++i) ASSERT_EQ(one[i], many[i]) << "sample " << i;
}

TEST(Vrc7, SilentUntilKeyedAndUnknownRegistersDoNothing) {
    Vrc7 chip;
    set(chip, 0x10, 0x80);
    set(chip, 0x30, 0x10);
    set(chip, 0x0F, 0xFF);
    set(chip, 0x26, 0x1F);
    EXPECT_EQ(peakToPeak(samples(chip, 5000)), 0);
}
