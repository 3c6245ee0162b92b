// The chip test songs rendered through the player: each steady note's pitch
// within 0.5 % of the chip's period formula for the registers the song
// writes, notes sounding and gaps silent, envelope timing, and each chip's
// loudness against the NES pulse note that opens every song.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "chip_song.h"

using namespace wavora::test;

namespace {

constexpr double kCpuHz = 1789773.0;
constexpr double kVrc7Hz = 3579545.0 / 72;

struct SteadyNote {
    int slot;   // note k of the song's schedule
    double hz;  // by the chip's period formula
    const char* what;
};

struct ChipSong {
    const char* name;
    double seconds;
    std::vector<SteadyNote> notes;
    int slots;  // steady-note slots before the phrase
};

const std::vector<ChipSong>& chipSongs()
{
    // clang-format off
    static const std::vector<ChipSong> songs = {
        {"chip_vrc6", 7.6,
         {{1, kCpuHz / (16 * 254), "pulse 1, t = $0FD"},
          {2, kCpuHz / (16 * 428), "pulse 2, t = $1AB"},
          {3, kCpuHz / (14 * 290), "saw, t = $121"}},
         4},
        {"chip_s5b", 10.6,
         {{1, kCpuHz / (32 * 127), "tone A, P = $07F"},
          {2, kCpuHz / (32 * 190), "tone B, P = $0BE"},
          {3, kCpuHz / (32 * 151), "tone C, P = $097"}},
         6},
        {"chip_n163", 16.6,
         {{1, kCpuHz * 0x0F1B / (15.0 * 65536 * 16 * 1), "channel 8 alone"},
          {2, kCpuHz * 0x47F4 / (15.0 * 65536 * 16 * 8), "channel 8 of 8"},
          {3, kCpuHz * 0x50BE / (15.0 * 65536 * 16 * 8), "channel 7 of 8"},
          {4, kCpuHz * 0x5AA0 / (15.0 * 65536 * 16 * 8), "channel 6 of 8"},
          {5, kCpuHz * 0x5FD8 / (15.0 * 65536 * 16 * 8), "channel 5 of 8"},
          {6, kCpuHz * 0x6BA7 / (15.0 * 65536 * 16 * 8), "channel 4 of 8"},
          {7, kCpuHz * 0x78D6 / (15.0 * 65536 * 16 * 8), "channel 3 of 8"},
          {8, kCpuHz * 0x87AA / (15.0 * 65536 * 16 * 8), "channel 2 of 8"},
          {9, kCpuHz * 0x8FA1 / (15.0 * 65536 * 16 * 8), "channel 1 of 8"}},
         10},
        {"chip_fds", 9.1,
         {{1, kCpuHz * 0x407 / 4194304, "wave, p = $407"},
          {4, kCpuHz * 0x305 / 4194304, "wave, p = $305, master 2/5"}},
         5},
        {"chip_vrc7", 12.6,
         {{1, kVrc7Hz * 0x122 / (1 << 15), "channel 0, $122 octave 4"},
          {2, kVrc7Hz * 0x181 / (1 << 16), "channel 1, $181 octave 3"},
          {3, kVrc7Hz * 0x1B0 / (1 << 16), "channel 2, $1B0 octave 3"},
          {4, kVrc7Hz * 0x0E5 / (1 << 14), "channel 3, $0E5 octave 5"},
          {5, kVrc7Hz * 0x159 / (1 << 17), "channel 4, $159 octave 2"},
          {6, kVrc7Hz * 0x1C8 / (1 << 15), "channel 5, $1C8 octave 4"}},
         7},
        {"chip_mmc5", 10.6,
         {{1, kCpuHz / (16 * 256), "pulse 1, period low byte from the multiplier via the extra RAM"},
          {2, kCpuHz / (16 * 428), "pulse 2, t = $1AB"}},
         6},
    };
    // clang-format on
    return songs;
}

const Samples& rendered(const ChipSong& song)
{
    static std::map<std::string, Samples> cache;
    auto it = cache.find(song.name);
    if (it == cache.end()) it = cache.emplace(song.name, renderChipSong(song.name, song.seconds)).first;
    return it->second;
}

const ChipSong& songNamed(const std::string& name)
{
    for (const ChipSong& s : chipSongs())
        if (name == s.name) return s;
    throw std::runtime_error(name);
}

// The fundamental of a note, undoing the output filter, against the NES
// pulse reference note's (slot 0, 440.4 Hz), in dB.
double againstPulse(const Samples& s, int slot, double hz)
{
    const double pulseHz = kCpuHz / (16 * 254);
    const double pulse = toneLevel(s, noteBody(0), pulseHz) / filterGain(pulseHz);
    return decibels(toneLevel(s, noteBody(slot), hz) / filterGain(hz) / pulse);
}

}  // namespace

TEST(ChipSongs, SteadyNotesFollowEachChipsPeriodFormula)
{
    for (const ChipSong& song : chipSongs()) {
        const Samples& s = rendered(song);
        for (const SteadyNote& note : song.notes)
            EXPECT_NEAR(pitchOf(heard(s), noteBody(note.slot)), note.hz, note.hz * 0.005)
                << song.name << ": " << note.what;
    }
}

TEST(ChipSongs, NotesSoundAndGapsAreSilent)
{
    for (const ChipSong& song : chipSongs()) {
        const Samples& s = rendered(song);
        for (int slot = 0; slot < song.slots; ++slot) {
            // Notes that end early by their envelope or length are checked
            // on their first frames.
            const Stretch start = framesOf(noteStart(slot) + 1, noteStart(slot) + 5);
            EXPECT_GT(levelOf(s, start), 300) << song.name << " note " << slot;
            EXPECT_LT(levelOf(s, noteGap(slot)), 3) << song.name << " gap after note " << slot;
        }
        // The phrase: four steps of 15 frames, then silence.
        for (int step = 0; step < 4; ++step) {
            const double at = noteStart(song.slots) + 15 * step;
            EXPECT_GT(levelOf(s, framesOf(at + 2, at + 13)), 300) << song.name << " phrase step " << step;
        }
        const double end = noteStart(song.slots) + 60;
        EXPECT_LT(levelOf(s, framesOf(end + 20, end + 28)), 3) << song.name << " after the phrase";
    }
}

TEST(ChipSongs, LoudnessAgainstANesPulse)
{
    // Fundamentals at (or undone to) the same pitch. Square against square
    // is the ratio of their swings; a saw of 7 steps to 31 has a fundamental
    // 1.87 dB over a square of 15; a sine of swing A has pi/4 the
    // fundamental of a square of swing A.
    struct Row {
        const char* song;
        int slot;
        double hz;
        double db;
        const char* why;
    };
    const double pulseHz = kCpuHz / (16 * 254);
    // clang-format off
    const Row rows[] = {
        {"chip_vrc6", 1, pulseHz, 0.0, "a VRC6 pulse at 15 is as loud as a NES pulse at 15"},
        {"chip_vrc6", 3, kCpuHz / (14 * 290), 1.87, "the saw at rate 42 reaches 31 steps of the same DAC"},
        {"chip_mmc5", 1, kCpuHz / (16 * 256), 0.0, "MMC5 pulses equal NES pulses"},
        {"chip_fds", 1, kCpuHz * 0x407 / 4194304, decibels(2.4 * M_PI / 4 / std::hypot(1.0, 440.0 / 2000)),
         "full FDS swings 2.4 times a NES pulse (less its 2 kHz filter)"},
        {"chip_fds", 4, kCpuHz * 0x305 / 4194304,
         decibels(0.4 * 2.4 * M_PI / 4 / std::hypot(1.0, 330.0 / 2000)), "master volume 2/5"},
        {"chip_n163", 1, kCpuHz * 0x0F1B / (15.0 * 65536 * 16), 12.04, "one channel alone: 12 dB over a pulse"},
        {"chip_n163", 2, kCpuHz * 0x47F4 / (15.0 * 65536 * 16 * 8), 12.04 - decibels(8),
         "one channel of eight sounds an eighth of the time"},
        {"chip_s5b", 1, kCpuHz / (32 * 127), decibels(0.49 / 0.1494), "a full 5B channel swings 0.49"},
        {"chip_vrc7", 1, kVrc7Hz * 0x122 / (1 << 15), decibels(1.5 * M_PI / 4),
         "a full VRC7 sine swings 1.5 times a NES pulse"},
    };
    // clang-format on
    for (const Row& r : rows)
        EXPECT_NEAR(againstPulse(rendered(songNamed(r.song)), r.slot, r.hz), r.db, 0.6) << r.song << ": " << r.why;
}

// Level in dB of consecutive 2-frame stretches from `from` frames on.
std::vector<double> levelsFrom(const Samples& s, double from, int count)
{
    std::vector<double> out;
    for (int i = 0; i < count; ++i)
        out.push_back(decibels(levelOf(s, framesOf(from + 2 * i, from + 2 * i + 2)) / 32768));
    return out;
}

TEST(ChipSongs, EnvelopesKeepTheirDocumentedTiming)
{
    // Linear envelopes: the time where the level would reach zero, from a
    // straight line through the level on the way down.
    auto zeroTime = [](const Samples& s, double from, double to) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        int n = 0;
        for (double f = from; f < to; f += 1) {
            const double x = (f + 0.5) * kFrameSeconds, y = levelOf(s, framesOf(f, f + 1));
            sx += x, sy += y, sxx += x * x, sxy += x * y, ++n;
        }
        const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        const double offset = (sy - slope * sx) / n;
        return -offset / slope;
    };
    // FDS: gain 32 down to 0 at one step per 8 * 11 * 233 cycles.
    const Samples& fds = rendered(songNamed("chip_fds"));
    EXPECT_NEAR(zeroTime(fds, noteStart(2) + 2, noteStart(2) + 18) - noteStart(2) * kFrameSeconds,
                32 * 8 * 11 * 233 / kCpuHz, 0.03);
    // MMC5: envelope 15 down to 0 at one step per 6 frame clocks of 7424 cycles.
    const Samples& mmc5 = rendered(songNamed("chip_mmc5"));
    EXPECT_NEAR(zeroTime(mmc5, noteStart(3) + 2, noteStart(3) + 20) - noteStart(3) * kFrameSeconds,
                16 * 6 * 7424 / kCpuHz, 0.03);
    // MMC5: length 60 frame clocks sound 0.249 s, then silence.
    const double lengthEnd = noteStart(4) + 60 * 7424 / kCpuHz / kFrameSeconds;
    EXPECT_GT(levelOf(mmc5, framesOf(lengthEnd - 3, lengthEnd - 1)), 300);
    // (What is left is the output filter settling after the step.)
    EXPECT_LT(levelOf(mmc5, framesOf(lengthEnd + 1, lengthEnd + 10)), 30);
    // 5B: the envelope falls 1.5 dB per step of 16 * $400 cycles.
    const Samples& s5b = rendered(songNamed("chip_s5b"));
    const std::vector<double> db = levelsFrom(s5b, noteStart(5) + 1, 6);
    const double slope = (db.back() - db.front()) / (2 * (db.size() - 1) * kFrameSeconds);
    EXPECT_NEAR(slope, -1.5 / (16 * 1024 / kCpuHz), 12);
    // VRC7: key-off releases (release rate 8) from full to silence within a few frames.
    const Samples& vrc7 = rendered(songNamed("chip_vrc7"));
    EXPECT_GT(levelOf(vrc7, framesOf(noteStart(1) + 60, noteStart(1) + 61)), 300);
    EXPECT_LT(levelOf(vrc7, framesOf(noteStart(1) + 66, noteStart(1) + 80)), 3);
}

TEST(ChipSongs, OddChannels)
{
    // MMC5 PCM stepping between $C0 and $40 each frame: a tone at half the frame rate.
    const Samples& mmc5 = rendered(songNamed("chip_mmc5"));
    const Stretch pcm = framesOf(noteStart(5) + 4, noteStart(5) + 56);
    const double half = 1 / (2 * kFrameSeconds);
    EXPECT_GT(toneLevel(mmc5, pcm, half), 3 * toneLevel(mmc5, pcm, half * 0.8));
    EXPECT_GT(toneLevel(mmc5, pcm, half), 3 * toneLevel(mmc5, pcm, half * 1.2));
    EXPECT_GT(toneLevel(mmc5, pcm, half), 1000);
    // 5B noise sounds without a pitch.
    const Samples& s5b = rendered(songNamed("chip_s5b"));
    EXPECT_GT(levelOf(s5b, noteBody(4)), 1000);
    // FDS vibrato: the pitch swings around its centre, about +-4 %.
    const Samples& fds = rendered(songNamed("chip_fds"));
    double lo = 1e9, hi = 0;
    for (double f = noteStart(3) + 5; f < noteStart(3) + 55; f += 2) {
        const double p = pitchOf(fds, framesOf(f, f + 2));
        lo = std::min(lo, p), hi = std::max(hi, p);
    }
    const double centre = kCpuHz * 0x407 / 4194304;
    EXPECT_LT(lo, centre * 0.99);
    EXPECT_GT(hi, centre * 1.01);
    EXPECT_GT(lo, centre * 0.85);
    EXPECT_LT(hi, centre * 1.15);
}

// The jump of the output at sample `at`: lines fitted to the samples on each
// side, clear of the synthesis kernel, both taken to `at`.
double jumpAt(const Samples& s, double at, double near, double far)
{
    auto lineAt = [&](double from, double to) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        int n = 0;
        for (auto i = size_t(from); i < size_t(to); ++i, ++n) {
            const double x = double(i) - at;
            sx += x, sy += s[i], sxx += x * x, sxy += x * s[i];
        }
        const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        return (sy - slope * sx) / n;
    };
    return lineAt(at + near, at + far) - lineAt(at - far, at - near);
}

TEST(ChipSongs, Mmc5PcmFollowsTheBytesReadInReadMode)
{
    // The PCM routine that INIT runs (see chip_mmc5.s): the level's changes
    // at their cycles after the first $5011 write, in PCM steps. Zeros read,
    // the $5011 write in read mode and the reads in write mode change nothing.
    struct Change {
        double cycle;
        int delta;
        const char* what;
    };
    std::vector<Change> changes = {{0, 0x20, "write mode: $5011 = $20"}, {12, 0, "read mode: $5011 = $7F ignored"}};
    const int bytes[] = {0x30, 0x10, 0x00, 0x40, 0x28, 0x00, 0x00, 0x08, 0x38, 0x00, 0x18, 0x48};
    int level = 0x20;
    for (int k = 0; k < 12; ++k) {
        const int next = bytes[k] ? bytes[k] : level;
        changes.push_back({1306 + 1299.0 * k, next - level, "read mode: a byte read"});
        level = next;
    }
    changes.push_back({16915, 0, "write mode: bytes read"});
    changes.push_back({18213, 0x18 - level, "write mode: $5011 = $18"});

    constexpr int rate = 192000;
    const Samples s = renderSong(testSong("chip_mmc5"), 1, rate, 0.03);
    // The first change is the first sound of the song.
    const auto first = std::find_if(s.begin(), s.end(), [](int16_t v) { return std::abs(v) > 2000; });
    ASSERT_NE(first, s.end());
    const double start = double(first - s.begin());
    auto at = [&](double cycle) { return start + cycle * rate / kCpuHz; };
    // The $5011 write at 0 and the ignored one at 12 are measured as one.
    const double step = jumpAt(s, at(0), 20, 50) / 0x20;
    EXPECT_LT(step, -200);  // opposite polarity to the NES chip
    for (size_t i = 2; i < changes.size(); ++i)
        EXPECT_NEAR(jumpAt(s, at(changes[i].cycle), 20, 50), step * changes[i].delta, std::abs(step) * 0.5)
            << changes[i].what << " at cycle " << changes[i].cycle;
}

TEST(ChipSongs, TwoChipsInOneSongBothPlay)
{
    // VRC6 pulse 1 at 440 Hz with 5B tone A at 294 Hz, then each alone.
    const Samples s = renderChipSong("chip_two", 5.6);
    const double vrc6 = kCpuHz / (16 * 254), s5b = kCpuHz / (32 * 190);
    EXPECT_GT(toneLevel(s, noteBody(1), vrc6), 1000);
    EXPECT_GT(toneLevel(s, noteBody(1), s5b), 1000);
    EXPECT_GT(toneLevel(s, noteBody(2), vrc6), 1000);
    EXPECT_LT(toneLevel(s, noteBody(2), s5b), 100);
    EXPECT_LT(toneLevel(s, noteBody(3), vrc6), 100);
    EXPECT_GT(toneLevel(s, noteBody(3), s5b), 1000);
    // Together each is as loud as alone.
    EXPECT_NEAR(toneLevel(s, noteBody(1), vrc6), toneLevel(s, noteBody(2), vrc6),
                0.03 * toneLevel(s, noteBody(2), vrc6));
    EXPECT_NEAR(toneLevel(s, noteBody(1), s5b), toneLevel(s, noteBody(3), s5b), 0.03 * toneLevel(s, noteBody(3), s5b));
}

TEST(ChipSongs, PalSongsRunEachChipOnItsClock)
{
    // The same songs marked PAL: chips clocked by the CPU follow its PAL
    // clock; the VRC7 keeps its own crystal. Play calls come every 19997 us.
    constexpr double palCpuHz = 1662607.0, palFrame = 0.019997;
    auto palBody = [](int slot) {
        const double from = (1 + 90.0 * slot + 10) * palFrame, to = (1 + 90.0 * slot + 50) * palFrame;
        return Stretch{size_t(from * kChipRate), size_t((to - from) * kChipRate)};
    };
    struct Row {
        const char* song;
        int slot;
        double hz;
    };
    for (const Row& r :
         {Row{"chip_vrc6", 1, palCpuHz / (16 * 254)}, Row{"chip_s5b", 2, palCpuHz / (32 * 190)},
          Row{"chip_n163", 1, palCpuHz * 0x0F1B / (15.0 * 65536 * 16)}, Row{"chip_fds", 1, palCpuHz * 0x407 / 4194304},
          Row{"chip_mmc5", 2, palCpuHz / (16 * 428)}, Row{"chip_vrc7", 1, kVrc7Hz * 0x122 / (1 << 15)}}) {
        std::string image = testSong(r.song);
        image[0x7A] = 1;
        const Samples s = renderSong(image, 1, kChipRate, 6.0);
        EXPECT_NEAR(pitchOf(heard(s), palBody(r.slot)), r.hz, r.hz * 0.005) << r.song;
    }
}
