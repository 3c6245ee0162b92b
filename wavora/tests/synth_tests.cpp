// Band-limited steps and the output chain: a step settles at exactly its
// size, lands at its time, and the mixer's lines add up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "band_limited_synth.h"
#include "mixer.h"

namespace wavora::test {
namespace {

constexpr uint32_t kClock = 1789773;

// The output levels: the running sum of the synthesis's differences.
struct Levels {
    BandLimitedSynth& synth;
    float level = 0;
    std::vector<float> take(int count)
    {
        std::vector<float> out(count);
        for (int i = 0; i < count; ++i) out[i] = level += synth.differences()[i];
        synth.discard(count);
        return out;
    }
};

// Every phase of the kernel sums to one: a step of any size settles at
// that size, wherever between two samples it falls.
TEST(BandLimitedSynth, AStepSettlesAtItsSizeAtEveryPhase)
{
    for (int offset = 0; offset < 64; ++offset) {
        BandLimitedSynth synth;
        synth.configure(kClock, 44100);
        synth.addStep(1000 + offset, 0.75f);
        const std::vector<float> out = Levels{synth}.take(200);
        for (int i = 100; i < 200; ++i) ASSERT_NEAR(out[i], 0.75f, 1e-5) << offset;
    }
}

// A step at sample position p reaches half its size BandLimitedSynth::kTaps / 2
// samples later (the kernel's centre), to within a sample.
TEST(BandLimitedSynth, AStepLandsAtItsTime)
{
    for (int rate : {8000, 44100, 192000}) {
        BandLimitedSynth synth;
        synth.configure(kClock, rate);
        const double position = 500.3;
        synth.addStep(static_cast<Cycle>(position * kClock / rate), 1.0f);
        const std::vector<float> out = Levels{synth}.take(1000);
        int half = 0;
        while (out[half] < 0.5f) ++half;
        EXPECT_NEAR(half, position + BandLimitedSynth::kTaps / 2, 1.5) << rate;
    }
}

// The cycle bound of a take: steps before it reach the samples taken, so
// a render in pieces gives what one take of the whole gives.
TEST(BandLimitedSynth, TakingInPiecesGivesTheSameSamples)
{
    auto stepAt = [](int k) { return std::pair<Cycle, float>{k * 977 + (k % 5) * 13, (k % 3) ? 0.1f : -0.1f}; };
    BandLimitedSynth pieces;
    pieces.configure(kClock, 48000);
    Levels levels{pieces};
    std::vector<float> b;
    int next = 0;
    for (int chunk = 0; chunk < 8; ++chunk) {
        const Cycle end = pieces.cycleAfterSamples(250);
        for (; stepAt(next).first < end; ++next) pieces.addStep(stepAt(next).first, stepAt(next).second);
        const std::vector<float> got = levels.take(250);
        b.insert(b.end(), got.begin(), got.end());
    }
    BandLimitedSynth whole;
    whole.configure(kClock, 48000);
    for (int k = 0; k < next; ++k) whole.addStep(stepAt(k).first, stepAt(k).second);
    const std::vector<float> a = Levels{whole}.take(2000);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-4) << i;
}

// A step made after the samples at its time were taken (as a level known
// only at its sample's end is) keeps its place and its size: from the
// first sample still to come on, the levels are those of a step made in
// time (the first of them takes up what the taken ones missed).
TEST(BandLimitedSynth, ALateStepKeepsItsPlaceAndSize)
{
    for (int late : {1, 3, BandLimitedSynth::kTaps + 5}) {
        BandLimitedSynth inTime, afterwards;
        inTime.configure(kClock, 44100);
        afterwards.configure(kClock, 44100);
        const Cycle time = 1000 * kClock / 44100 + 17;  // within sample 1000
        Levels early{inTime}, delayed{afterwards};
        inTime.addStep(time, 0.5f);
        early.take(1000 + late);
        delayed.take(1000 + late);
        afterwards.addStep(time, 0.5f);
        const std::vector<float> a = early.take(100), b = delayed.take(100);
        for (int i = 0; i < 100; ++i) ASSERT_NEAR(a[i], b[i], 1e-6) << late << " samples late, sample " << i;
    }
}

TEST(Mixer, LinesAddWithTheirGainsAndTheOutputFiltersDc)
{
    Mixer mixer;
    OutputLine& a = mixer.addLine(1.0f);
    OutputLine& b = mixer.addLine(0.5f);
    mixer.configure(kClock, 44100);
    a.set(100, 0.1f);
    b.set(100, 0.2f);
    std::vector<int16_t> out(2048);
    mixer.takeSamples(out.data(), 2048);
    // 0.1 + 0.5 x 0.2 = 0.2 of full scale just after the step (at its time
    // plus the kernel's delay of half its taps), then the high-pass lets it
    // fall back towards 0: by sample 60 by exp(-2 pi 37 Hz x samples since).
    const double since = 60 - (100.0 * 44100 / kClock + BandLimitedSynth::kTaps / 2);
    EXPECT_NEAR(out[60], 0.2 * 64000 * std::exp(-2 * std::acos(-1.0) * 37 * since / 44100), 300);
    for (int i = 0; i < 40; ++i) mixer.takeSamples(out.data(), 2048);
    EXPECT_LT(std::abs(out.back()), 5);
    mixer.configure(kClock, 44100);
    EXPECT_EQ(a.level(), 0.0f);
}

// Whatever the sizes of the takes, the mixer's samples are the high-passed
// running sum of the differences (worked out here one sample at a time, in
// double precision), and the differences taken leave nothing behind.
TEST(Mixer, SamplesInTakesOfAnySizeAreTheFilteredSum)
{
    constexpr int kRate = 48000;
    auto stepAt = [](int k) { return std::pair<Cycle, float>{k * 331 + (k % 7) * 29, (k % 3) ? 0.05f : -0.08f}; };
    Mixer mixer;
    OutputLine& line = mixer.addLine(1.0f);
    mixer.configure(kClock, kRate);
    BandLimitedSynth synth;
    synth.configure(kClock, kRate);
    const double a = 1 / (1 + 2 * std::acos(-1.0) * OutputFilter::kHighPassHz / kRate);
    double filtered = 0;
    float level = 0;
    int next = 0;
    int index = 0;
    for (const int count : {1, 7, 8, 9, 333, 2048, 15, 2047, 64, 1000, 2048, 2048, 5}) {
        const Cycle end = mixer.cycleAfterSamples(count);
        for (; stepAt(next).first < end; ++next) {
            level += stepAt(next).second;
            line.set(stepAt(next).first, level);
            synth.addStep(stepAt(next).first, stepAt(next).second);
        }
        std::vector<int16_t> got(count);
        mixer.takeSamples(got.data(), count);
        for (int i = 0; i < count; ++i, ++index) {
            filtered = a * (filtered + synth.differences()[i]);
            ASSERT_NEAR(got[i], std::clamp(std::round(filtered * 64000), -32768.0, 32767.0), 1) << index;
        }
        synth.discard(count);
    }
    // Silence after the last step: the level falls to 0 and stays there.
    std::vector<int16_t> got(2048);
    for (int take = 0; take < 20; ++take) mixer.takeSamples(got.data(), 2048);
    EXPECT_EQ(*std::max_element(got.begin(), got.end()), 0);
    EXPECT_EQ(*std::min_element(got.begin(), got.end()), 0);
}

}  // namespace
}  // namespace wavora::test
