// Cross-checks of our rendering against the reference NSF player (used by
// the tests only): pitch, the stretches that sound, the loudness envelope
// and the balance of the channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "reference_render.h"
#include "sound_analysis.h"

namespace wavora::test {
namespace {

constexpr int kRate = 44100;

// The reference's rendering of one song, left channel only.
Samples referenceRender(const std::string& image, int song, double seconds)
{
    return renderReference(image, song, kRate, seconds, ReferenceChannels::Left);
}

double decibels(double ratio) { return 20 * std::log10(ratio); }

double meanRms(const Samples& samples, size_t first, size_t count)
{
    double sum = 0;
    for (size_t i = first; i < first + count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / count);
}

// The samples through a two-pole low-pass at 3 kHz: the band where both
// renderings keep all of a channel's sound (their treble filtering differs).
Samples belowTreble(const Samples& samples)
{
    const double a = 1 - std::exp(-2 * std::acos(-1.0) * 3000 / kRate);
    double first = 0, second = 0;
    Samples out;
    for (int16_t s : samples) {
        first += a * (s - first);
        second += a * (first - second);
        out.push_back(static_cast<int16_t>(std::lround(second)));
    }
    return out;
}

TEST(ReferencePitch, SteadyNotesAgreeWithin005)
{
    const std::string image = testSong("steady_notes");
    for (int song : {1, 2, 3, 5}) {
        const Samples ours = renderSong(image, song, kRate, 0.5);
        const Samples theirs = referenceRender(image, song, 0.5);
        ASSERT_FALSE(theirs.empty());
        const double ourHz = pitchHz(ours, kRate, 8820, 4410);
        const double theirHz = pitchHz(theirs, kRate, 8820, 4410);
        EXPECT_NEAR(ourHz, theirHz, theirHz * 0.005) << "song " << song;
    }
}

// Blocks of 10 ms: where the reference sounds we sound, and where it is
// silent we are, except within 30 ms of a change in the reference.
void expectSameStretches(const Samples& ours, const Samples& theirs, const std::string& what)
{
    const std::vector<bool> a = soundingBlocks(blockRms(ours, 441), 0.05);
    const std::vector<bool> b = soundingBlocks(blockRms(theirs, 441), 0.05);
    ASSERT_EQ(a.size(), b.size());
    int sounding = 0;
    for (size_t i = 3; i + 3 < b.size(); ++i) {
        sounding += b[i];
        if (b[i - 3] != b[i] || b[i + 3] != b[i]) continue;
        EXPECT_EQ(a[i], b[i]) << what << " at " << i * 10 << " ms";
    }
    EXPECT_GT(sounding, 0) << what;
}

TEST(ReferenceStretches, SteadyNotesSoundWhenTheReferenceDoes)
{
    const std::string image = testSong("steady_notes");
    for (int song = 1; song <= 5; ++song)
        expectSameStretches(renderSong(image, song, kRate, 2.0), referenceRender(image, song, 2.0),
                            "song " + std::to_string(song));
}

TEST(ReferenceStretches, LittleSongSoundsWhenTheReferenceDoes)
{
    const std::string image = testSong("little_song");
    expectSameStretches(renderSong(image, 1, kRate, 10.0), referenceRender(image, 1, 10.0), "little song");
}

// The loudness of 50 ms blocks in dB, relative to each rendering's
// loudest block, follows the same course.
TEST(ReferenceEnvelope, LittleSongFollowsTheReferencesLoudness)
{
    const std::string image = testSong("little_song");
    const std::vector<double> ours = blockRms(renderSong(image, 1, kRate, 9.0), 2205);
    const std::vector<double> theirs = blockRms(referenceRender(image, 1, 9.0), 2205);
    ASSERT_EQ(ours.size(), theirs.size());
    auto toDb = [](const std::vector<double>& rms) {
        const double loudest = *std::max_element(rms.begin(), rms.end());
        std::vector<double> db;
        for (double level : rms) db.push_back(std::max(decibels(level / loudest + 1e-9), -60.0));
        return db;
    };
    const std::vector<double> a = toDb(ours), b = toDb(theirs);
    double meanA = 0, meanB = 0;
    for (size_t i = 0; i < a.size(); ++i) meanA += a[i] / a.size(), meanB += b[i] / b.size();
    double cross = 0, varA = 0, varB = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        cross += (a[i] - meanA) * (b[i] - meanB);
        varA += (a[i] - meanA) * (a[i] - meanA);
        varB += (b[i] - meanB) * (b[i] - meanB);
    }
    EXPECT_GT(cross / std::sqrt(varA * varB), 0.95);
    // While the tune plays, no block strays far from the reference's.
    for (size_t i = 0; i < a.size(); ++i) {
        if (b[i] > -20) {
            EXPECT_NEAR(a[i], b[i], 4.0) << "block " << i;
        }
    }
}

// Each channel's level relative to pulse 1, below 3 kHz. The pulses and
// the DMC agree closely; for the triangle and noise the reference stays near
// the linear approximation of the mixer while we follow the hardware's
// non-linear formula, which puts them 3 to 5 dB louder next to a lone pulse.
TEST(ReferenceBalance, ChannelsStandToPulseOneAsInTheReference)
{
    const std::string image = testSong("steady_notes");
    struct Balance {
        int song;
        double toleranceDb;
    };
    const Balance kBalances[] = {{2, 1.0}, {3, 6.0}, {4, 6.0}, {5, 1.0}};
    auto level = [](const Samples& samples) { return meanRms(belowTreble(samples), 4410, 13230); };
    const double ourPulse = level(renderSong(image, 1, kRate, 0.5));
    const double theirPulse = level(referenceRender(image, 1, 0.5));
    for (const Balance& c : kBalances) {
        const double ours = level(renderSong(image, c.song, kRate, 0.5)) / ourPulse;
        const double theirs = level(referenceRender(image, c.song, 0.5)) / theirPulse;
        EXPECT_NEAR(decibels(ours), decibels(theirs), c.toleranceDb) << "song " << c.song;
    }
}

}  // namespace
}  // namespace wavora::test
