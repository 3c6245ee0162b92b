// Cross-checks of the chip test songs against the reference NSF player
// (linked by the tests only), for the chips it plays: VRC6, Namco 163 and
// Sunsoft 5B. (Given the song with two chips, VRC6 and 5B, the reference
// plays only the 5B, so that song is checked on its own.) Pitch of each steady note, the
// stretches that sound, the loudness envelope, and each chip's loudness
// against the NES pulse note.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "chip_song.h"
#include "reference_render.h"

using namespace wavora::test;

namespace {

constexpr double kCpuHz = 1789773.0;

// The reference's rendering, both channels averaged.
Samples referenceRender(const std::string& name, double seconds)
{
    return renderReference(testSong(name), 1, kChipRate, seconds, ReferenceChannels::Average);
}

struct Pair {
    Samples ours, theirs;
};

struct Song {
    const char* name;
    double seconds;
    std::vector<int> pitched;   // steady notes with a pitch
    int slots;                  // steady-note slots before the phrase
    std::vector<int> skipped;   // slots the reference does not play
};

const std::vector<Song> kSongs = {
    {"chip_vrc6", 7.6, {1, 2, 3}, 4, {}},
    // The reference plays neither the 5B noise nor its envelope.
    {"chip_s5b", 10.6, {1, 2, 3}, 6, {4, 5}},
    {"chip_n163", 16.6, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, {}},
};

const Pair& rendered(const Song& song)
{
    static std::map<std::string, Pair> cache;
    auto it = cache.find(song.name);
    if (it == cache.end())
        it = cache.emplace(song.name, Pair{heard(renderChipSong(song.name, song.seconds)),
                                           heard(referenceRender(song.name, song.seconds))})
                 .first;
    return it->second;
}

// Levels of consecutive 5-frame blocks, by slot: the slot's blocks from its
// start to the next slot (the phrase counts as one slot of 90 frames).
struct Block {
    int slot;
    double ours, theirs;
};

std::vector<Block> blocks(const Song& song, const Pair& p)
{
    std::vector<Block> out;
    for (int slot = 0; slot <= song.slots; ++slot) {
        if (std::count(song.skipped.begin(), song.skipped.end(), slot)) continue;
        for (double f = noteStart(slot); f + 5 <= noteStart(slot) + 90; f += 5) {
            const Stretch w = framesOf(f, f + 5);
            out.push_back({slot, levelOf(p.ours, w), levelOf(p.theirs, w)});
        }
    }
    return out;
}

}  // namespace

TEST(ChipReference, SteadyNotesHaveTheReferencesPitch)
{
    for (const Song& song : kSongs) {
        const Pair& p = rendered(song);
        ASSERT_FALSE(p.theirs.empty()) << song.name;
        for (int slot : song.pitched) {
            const double reference = pitchOf(p.theirs, noteBody(slot));
            EXPECT_NEAR(pitchOf(p.ours, noteBody(slot)), reference, reference * 0.005) << song.name << " note " << slot;
        }
    }
}

TEST(ChipReference, SoundingAndSilentStretchesAgree)
{
    for (const Song& song : kSongs) {
        const std::vector<Block> b = blocks(song, rendered(song));
        double loudestOurs = 0, loudestTheirs = 0;
        for (const Block& x : b) loudestOurs = std::max(loudestOurs, x.ours), loudestTheirs = std::max(loudestTheirs, x.theirs);
        for (size_t i = 1; i + 1 < b.size(); ++i) {
            auto sounds = [&](size_t j, bool ours) { return (ours ? b[j].ours / loudestOurs : b[j].theirs / loudestTheirs) > 0.01; };
            // Blocks next to a change may straddle it.
            if (sounds(i - 1, false) != sounds(i, false) || sounds(i + 1, false) != sounds(i, false)) continue;
            EXPECT_EQ(sounds(i, true), sounds(i, false)) << song.name << " block " << i << " of slot " << b[i].slot;
        }
    }
}

TEST(ChipReference, LoudnessEnvelopeFollowsTheReference)
{
    // Over the chip's blocks that sound steadily, our level in dB minus the
    // reference's stays within 2.5 dB of its median: the same shape. The
    // Namco chip with eight channels active gives each an eighth of the
    // time on its DAC, as the hardware does; the reference keeps them at
    // full level, so those slots are compared 18 dB down.
    for (const Song& song : kSongs) {
        const std::vector<Block> b = blocks(song, rendered(song));
        double loudest = 0;
        for (const Block& x : b) loudest = std::max(loudest, x.theirs);
        auto steady = [&](size_t i) {
            return i > 0 && i + 1 < b.size() && std::min({b[i - 1].theirs, b[i].theirs, b[i + 1].theirs}) > 0.05 * loudest &&
                   b[i - 1].slot == b[i].slot && b[i + 1].slot == b[i].slot;
        };
        std::vector<double> differences;
        std::vector<int> slots;
        for (size_t i = 0; i < b.size(); ++i) {
            const Block& x = b[i];
            // The NES pulse note is the library's to check; here only the chip.
            if (x.slot == 0 || !steady(i) || x.ours <= 0) continue;
            const bool shared = std::string(song.name) == "chip_n163" && x.slot >= 2;
            differences.push_back(decibels(x.ours / x.theirs) + (shared ? decibels(8) : 0));
            slots.push_back(x.slot);
        }
        ASSERT_GT(differences.size(), 20u) << song.name;
        std::vector<double> sorted = differences;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        for (size_t i = 0; i < differences.size(); ++i)
            EXPECT_NEAR(differences[i], median, 2.5) << song.name << " slot " << slots[i];
    }
}

TEST(ChipReference, ChipsStandToTheNesPulseAsInTheReference)
{
    // Fundamentals of 440 Hz notes against the NES pulse note (same pitch,
    // so no filter stands between). The Namco chip is left out: we follow
    // the hardware's 12 dB over a pulse, where the reference gives about 4.5.
    struct Row { const char* song; int slot; double hz; };
    const double pulseHz = kCpuHz / (16 * 254);
    for (const Row& r : {Row{"chip_vrc6", 1, pulseHz}, Row{"chip_vrc6", 3, kCpuHz / (14 * 290)},
                         Row{"chip_s5b", 1, kCpuHz / (32 * 127)}}) {
        const Song& song = *std::find_if(kSongs.begin(), kSongs.end(), [&](const Song& s) { return r.song == std::string(s.name); });
        const Pair& p = rendered(song);
        auto ratio = [&](const Samples& s) {
            return decibels(toneLevel(s, noteBody(r.slot), r.hz) / toneLevel(s, noteBody(0), pulseHz));
        };
        EXPECT_NEAR(ratio(p.ours), ratio(p.theirs), 2.0) << r.song << " note " << r.slot;
    }
}
