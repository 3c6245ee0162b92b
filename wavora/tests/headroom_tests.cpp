// Headroom: every chip at full level, together and one at a time, stays
// off the 16-bit limits; the soft limit leaves levels below its knee alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "headroom.h"
#include "nsfe_builder.h"
#include "output_filter.h"
#include "player.h"
#include "sound_analysis.h"

namespace wavora::test {
namespace {

TEST(Headroom, SoftLimitIsTheIdentityBelowItsKneeAndNeverReachesFullScale)
{
    for (float level : {0.0f, 1.0f, -1000.0f, 24576.0f, -24576.0f}) EXPECT_EQ(OutputFilter::softLimit(level), level);
    float last = OutputFilter::softLimit(24576.0f);
    for (float level = 24577.0f; level < 1e6f; level *= 1.01f) {
        const float limited = OutputFilter::softLimit(level);
        ASSERT_GE(limited, last) << level;
        ASSERT_LT(limited, 32766.5f) << level;
        ASSERT_EQ(OutputFilter::softLimit(-level), -limited);
        last = limited;
    }
    // The curve leaves the knee with slope 1.
    EXPECT_NEAR(OutputFilter::softLimit(24676.0f), 24676.0f, 2.0f);
}

TEST(Headroom, GainByTheChipsEnabled)
{
    EXPECT_EQ(headroomGain(0x00), 1.0f);
    EXPECT_NEAR(headroomGain(0x20), 1 / 2.47, 0.001);
    EXPECT_NEAR(headroomGain(0x3F), 1 / (1 + 0.606 + 1.341 + 0.358 + 0.298 + 0.596 + 1.47), 0.001);
    EXPECT_EQ(headroomGain(0xC0), 1.0f) << "bits without a chip";
}

TEST(Headroom, MixeLevelsAgainstTheChipsDefaults)
{
    EXPECT_EQ(mixeFactor(0x01, {}), 1.0f);
    EXPECT_NEAR(mixeFactor(0x01, {{2, 600}}), 1.995, 0.001);
    EXPECT_NEAR(mixeFactor(0x20, {{7, -130}}), 1.0, 0.0001) << "the default level";
    EXPECT_NEAR(mixeFactor(0x10, {{6, 1900}}), 2.512, 0.001);
    EXPECT_NEAR(mixeFactor(0x02, {{3, 1100}, {3, 500}}), 0.501, 0.001) << "the last record counts";
    EXPECT_EQ(mixeFactor(0x04, {{0, -500}, {1, 300}}), 1.0f) << "the NES chip's devices";
}

// Song `song` of full_volume with the expansion byte `chips`, rendered;
// `metadata` turns it into an NSF2 with those chunks.
std::vector<int16_t> fullVolume(int song, uint8_t chips, int32_t rate, const std::string& metadata = "")
{
    std::string image = testSong("full_volume");
    image[0x7B] = static_cast<char>(chips);
    if (!metadata.empty()) image = nsf2Of(image, 0, metadata);
    auto player =
        Player::load(reinterpret_cast<const uint8_t*>(image.data()), static_cast<uint32_t>(image.size()), nullptr);
    if (!player) return {};
    player->setSongNo(song);
    player->setFrequency(rate);
    player->reset();
    std::vector<int16_t> out(static_cast<size_t>(rate) * 2);
    for (size_t at = 0; at < out.size(); at += 2048)
        player->render(out.data() + at, static_cast<int32_t>(std::min<size_t>(2048, out.size() - at)));
    return out;
}

TEST(Headroom, EveryChipAtFullLevelStaysOffTheLimits)
{
    struct Row {
        int song;
        uint8_t chips;
        const char* name;
        int loudest;  // the peak reaches at least this: the song is loud
        // clang-format off
    } rows[] = {
        {1, 0x3F, "every chip at once", 16000}, {2, 0x00, "NES", 30000},  {3, 0x01, "VRC6", 12000},
        {4, 0x02, "VRC7", 12000},               {5, 0x04, "FDS", 12000},  {6, 0x08, "MMC5", 20000},
        {7, 0x10, "Namco 163", 12000},          {8, 0x20, "Sunsoft 5B", 20000},
        {2, 0x3F, "NES in a file of every chip", 4000},
    };
    // clang-format on
    for (const Row& row : rows) {
        for (int32_t rate : {44100, 48000}) {
            const std::vector<int16_t> samples = fullVolume(row.song, row.chips, rate);
            const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
            EXPECT_GT(*low, -32767) << row.name << " at " << rate;
            EXPECT_LT(*high, 32767) << row.name << " at " << rate;
            EXPECT_GE(std::max<int>(*high, -*low), row.loudest) << row.name << " at " << rate;
        }
    }
}

TEST(Headroom, AMixeChunkSetsAChipsLevel)
{
    // VRC6 alone, 6 dB down by its record: half the samples' size.
    const std::vector<int16_t> plain = fullVolume(3, 0x01, 8000);
    const std::vector<int16_t> lowered = fullVolume(
        3, 0x01, 8000, chunk("mixe", std::string("\2", 1) + le16(static_cast<uint16_t>(-602))) + chunk("NEND", ""));
    ASSERT_EQ(lowered.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_NEAR(lowered[i], plain[i] * 0.5, 1.5) << i;
}

}  // namespace
}  // namespace wavora::test
