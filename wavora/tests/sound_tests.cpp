// Our rendering of the test songs against what the hardware's formulas give:
// pitch, the stretches that sound, and freedom from aliasing at any rate.
#include <gtest/gtest.h>

#include <cmath>

#include "nsf_builder.h"
#include "sound_analysis.h"

namespace wavora::test {
namespace {

constexpr double kNtscHz = 1789773.0;

struct ChannelPitch {
    int song;
    double hz;
};

// steady_notes.s: pulse periods 253 and 169 (16 (t+1) cycles), triangle 253 (32 (t+1)).
const ChannelPitch kPitches[] = {
    {1, kNtscHz / (16 * 254)},
    {2, kNtscHz / (16 * 170)},
    {3, kNtscHz / (32 * 254)},
    {5, kNtscHz / (54 * 136)},  // DMC: a loop of 17 bytes, 54 cycles a bit
};

TEST(SoundPitch, EachChannelPlaysItsPeriodsFrequency)
{
    const std::string image = testSong("steady_notes");
    for (const ChannelPitch& c : kPitches) {
        const Samples samples = renderSong(image, c.song, 48000, 0.5);
        const double hz = pitchHz(samples, 48000, 9600, 4800);
        EXPECT_NEAR(hz, c.hz, c.hz * 0.005) << "song " << c.song;
    }
}

// PAL songs run the CPU at the PAL clock: the same period sounds lower.
TEST(SoundPitch, PalSongsPlayAtThePalClock)
{
    for (uint8_t region : {0, 1}) {
        NsfImage image = steadyPulse(253, 2);
        image.region = region;
        const Samples samples = renderSong(image.bytes(), 1, 48000, 0.5);
        const double clock = region ? 1662607.0 : kNtscHz;
        EXPECT_NEAR(pitchHz(samples, 48000, 9600, 4800), clock / (16 * 254), clock / (16 * 254) * 0.005) << int(region);
    }
}

// Each steady note sounds from the first play call for 30 calls, rests 30,
// sounds 30 more, then is silent: blocks of 10 ms well inside each stretch
// must be sounding or silent accordingly.
TEST(SoundStretches, NotesSoundAndRestOnTheirPlayCalls)
{
    const std::string image = testSong("steady_notes");
    const double call = 0.016639;
    const double edges[] = {1 * call, 31 * call, 61 * call, 91 * call};
    for (int song = 1; song <= 5; ++song) {
        const Samples samples = renderSong(image, song, 44100, 2.0);
        const std::vector<bool> sounding = soundingBlocks(blockRms(samples, 441), 0.05);
        for (size_t block = 0; block < sounding.size(); ++block) {
            const double t = (block + 0.5) * 0.01;
            bool nearEdge = false;
            int passed = 0;
            for (double edge : edges) {
                nearEdge = nearEdge || std::abs(t - edge) < 0.03;
                passed += t > edge;
            }
            if (nearEdge) continue;
            EXPECT_EQ(sounding[block], passed % 2 == 1) << "song " << song << " at " << t << " s";
        }
    }
}

double goertzelLevel(const Samples& samples, int rate, double hz)
{
    const double w = 2 * std::acos(-1.0) * hz / rate;
    const double n = static_cast<double>(samples.size());
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::acos(-1.0) * i / n);
        const double s0 = samples[i] * hann + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) / samples.size();
}

// A 1826 Hz pulse of 12.5 % duty is rich in harmonics; at every output rate
// those above half the rate must not fold back as audible aliases.
TEST(SoundBandLimit, HighNotesDoNotAliasAtAnyRate)
{
    const std::string image = steadyPulse(60, 0).bytes();
    const double fundamental = kNtscHz / (16 * 61);
    for (int rate : {8000, 11025, 22050, 44100, 48000, 96000, 192000}) {
        const Samples all = renderSong(image, 1, rate, 0.6);
        const Samples steady(all.begin() + rate / 10, all.end());
        const double signal = goertzelLevel(steady, rate, fundamental);
        for (int harmonic = 2; harmonic <= 40; ++harmonic) {
            const double h = harmonic * fundamental;
            if (h < rate / 2.0) continue;
            // Where harmonic h lands after folding at the output rate.
            double folded = std::fmod(h, rate);
            if (folded > rate / 2.0) folded = rate - folded;
            // Skip aliases that land on a harmonic that belongs in the output.
            const double nearest = std::round(folded / fundamental) * fundamental;
            if (std::abs(folded - nearest) < 50 || folded < 100) continue;
            const double alias = goertzelLevel(steady, rate, folded);
            EXPECT_LT(alias, signal * 0.01) << "rate " << rate << " harmonic " << harmonic << " at " << folded << " Hz";
        }
    }
}

TEST(SoundBandLimit, SilenceStaysSilent)
{
    NsfImage image;
    image.program = code({0x60});
    const Samples samples = renderSong(image.bytes(), 1, 44100, 1.0);
    for (int16_t s : samples) ASSERT_EQ(s, 0);
}

// Noise at 8 cycles a shift is averaged over each output sample. Its
// share of high frequencies (the first differences' energy against the
// whole) stays what it is at the start all through a long render: the
// averaged levels stay on the output's samples instead of drifting between
// two, which would blur them (before, by up to 2.7 dB at 7 s into a song).
TEST(SoundBandLimit, AveragedNoiseKeepsItsHighFrequenciesThroughALongRender)
{
    NsfImage image;
    image.program = code({0xA9, 0x08, 0x8D, 0x15, 0x40,  // noise on
                          0xA9, 0x3F, 0x8D, 0x0C, 0x40,  // halt, constant volume 15
                          0xA9, 0x01, 0x8D, 0x0E, 0x40,  // period 8 cycles
                          0xA9, 0x08, 0x8D, 0x0F, 0x40,  // length
                          0x60, 0x60});                  // RTS; RTS (play)
    image.play = 0x8000 + 21;
    constexpr int kRate = 44100;
    const Samples samples = renderSong(image.bytes(), 1, kRate, 16.0);
    auto highShareDb = [&](double second) {
        const size_t first = static_cast<size_t>(second * kRate), count = kRate / 2;
        double mean = 0;
        for (size_t i = first; i < first + count; ++i) mean += samples[i];
        mean /= count;
        double whole = 0, differences = 0;
        for (size_t i = first; i < first + count; ++i) {
            whole += (samples[i] - mean) * (samples[i] - mean);
            const double d = samples[i] - samples[i - 1];
            differences += d * d;
        }
        return 10 * std::log10(differences / whole);
    };
    const double start = highShareDb(1.0);
    for (double second : {4.0, 7.0, 7.5, 10.0, 15.0}) EXPECT_NEAR(highShareDb(second), start, 0.3) << second << " s";
}

// A song sounds the same however its time is cut into calls: the samples
// of any block size are those of the largest, give or take the rounding of
// one step. The songs keep triangle, noise and DMC averaged in stretches
// and step them in others; at 8 kHz the averaged line makes band-limited
// steps, at 44.1 kHz ramps. (Once, a stretch's way switched at the calls'
// ends and a level known only after its sample's start moved a sample
// late: thousands of samples differed by up to a tenth of full scale.)
TEST(SoundBlocks, EveryBlockSizeRendersTheSameSamples)
{
    for (const char* name : {"little_song", "busy_song", "chip_two", "chip_vrc7", "chip_fds"}) {
        const std::string image = testSong(name);
        for (int rate : {8000, 44100}) {
            const Samples whole = renderSong(image, 1, rate, 2.0);
            for (int block : {777, 13, 1}) {
                const Samples cut = renderSong(image, 1, rate, 2.0, block);
                int most = 0;
                size_t where = 0;
                for (size_t i = 0; i < whole.size(); ++i) {
                    const int off = std::abs(whole[i] - cut[i]);
                    if (off > most) {
                        most = off;
                        where = i;
                    }
                }
                EXPECT_LE(most, 1) << name << " at " << rate << " Hz in blocks of " << block << ", sample " << where;
            }
        }
    }
}

}  // namespace
}  // namespace wavora::test
