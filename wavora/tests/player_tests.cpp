// The play scheme, seen through the NSD log: INIT's registers, the play
// rate, routines that overrun their period, routines that never return,
// jams, and hostile files that must neither crash nor hang.
#include <gtest/gtest.h>

#include <chrono>

#include "nsf_builder.h"
#include "player.h"
#include "sound_analysis.h"

namespace wavora::test {
namespace {

// The vsync log's groups, as lists of (address, value).
using Group = std::vector<std::pair<uint16_t, uint8_t>>;

// Reads the groups straight from the bytes after the 32-byte header. Each is a count followed by
// that many three-byte writes: address low, address high, value. A count of 0 still adds an empty
// group, so an index here is the number of the play period, with INIT at 0. Only logs recorded
// with a nonzero sync have this layout.
std::vector<Group> vsyncGroups(const std::vector<uint8_t>& log)
{
    std::vector<Group> groups;
    size_t at = 32;
    // Seven bits per byte, lowest first, with the top bit set while more follow: 0x85 0x01 is 5 +
    // (1 << 7) = 133. It moves `at` past the count, so the loop below starts on the first write.
    auto varint = [&]() {
        uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const uint8_t b = log.at(at++);
            value |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return value;
        }
    };
    while (at < log.size()) {
        Group group;
        for (uint64_t n = varint(); n > 0; --n, at += 3)
            group.push_back({static_cast<uint16_t>(log.at(at) | log.at(at + 1) << 8), log.at(at + 2)});
        groups.push_back(group);
    }
    return groups;
}

// Returns null if the file is refused. The default sync of 1 records the grouped log that
// vsyncGroups reads; song and rate are set before the reset that starts playback.
std::unique_ptr<Player> start(const std::string& image, int song, int32_t sync = 1)
{
    auto player =
        Player::load(reinterpret_cast<const uint8_t*>(image.data()), static_cast<uint32_t>(image.size()), &sync);
    if (player) {
        player->setSongNo(song);
        player->setFrequency(48000);
        player->reset();
    }
    return player;
}

// Each render writes from the start of `buffer` again, so a non-null one needs room for 2048
// samples and ends up holding only the latest ones.
void play(Player& player, double seconds, int16_t* buffer = nullptr)
{
    for (int n = static_cast<int>(seconds * 48000); n > 0; n -= 2048) player.render(buffer, std::min(n, 2048));
}

// INIT: STA $4002; STX $4006; RTS. PLAY at $8007: INC $00; LDA $00; STA $4011; RTS.
NsfImage registerEcho()
{
    NsfImage image;
    image.songs = 5;
    image.program = code({0x8D, 0x02, 0x40, 0x8E, 0x06, 0x40, 0x60, 0xE6, 0x00, 0xA5, 0x00, 0x8D, 0x11, 0x40, 0x60});
    // INIT takes seven bytes, so PLAY starts right after its RTS. PLAY counts in $00, which makes
    // the value written to $4011 the number of the call, provided that byte starts at 0.
    image.play = 0x8007;
    return image;
}

TEST(PlayScheme, InitGetsTheSongIndexAndRegion)
{
    for (uint8_t region : {0, 1}) {
        NsfImage image = registerEcho();
        image.region = region;
        auto player = start(image.bytes(), 3);
        play(*player, 0.01);
        const std::vector<Group> groups = vsyncGroups(player->nsdLog());
        ASSERT_FALSE(groups.empty());
        // Song 3 must reach INIT as index 2 in A, stored to $4002, and the region as 0 or 1 in X,
        // stored to $4006.
        EXPECT_EQ(groups[0], (Group{{0x4002, 2}, {0x4006, region}})) << int(region);
    }
}

TEST(PlayScheme, PlayRunsOncePerPeriod)
{
    for (uint16_t microseconds : {16639, 8000, 20000}) {
        NsfImage image = registerEcho();
        image.playMicroseconds = microseconds;
        auto player = start(image.bytes(), 1);
        play(*player, 1.0);
        const std::vector<Group> groups = vsyncGroups(player->nsdLog());
        // Group 0 belongs to INIT. The shortest period here gives about 125 calls in the second,
        // so the 8-bit counter compared below doesn't wrap.
        const size_t calls = groups.size() - 1;
        EXPECT_NEAR(static_cast<double>(calls), 1e6 / microseconds, 1.0) << microseconds;
        // The last period may begin just before the end, before PLAY has written.
        for (size_t k = 1; k + 1 < groups.size(); ++k)
            ASSERT_EQ(groups[k], (Group{{0x4011, static_cast<uint8_t>(k)}})) << microseconds << " call " << k;
    }
}

TEST(PlayScheme, APlayThatOverrunsItsPeriodContinuesAndSkipsTheNextCall)
{
    // PLAY: INC $00; LDA $00; STA $4011; then a loop of about 1.5 periods
    // (LDX #35; LDY #0 ... DEY; BNE; DEX; BNE: 35 x 256 x 5 cycles); RTS.
    NsfImage image;
    image.program = code({0x60, 0xE6, 0x00, 0xA5, 0x00, 0x8D, 0x11, 0x40, 0xA2, 35, 0xA0, 0x00, 0x88, 0xD0, 0xFD, 0xCA,
                          0xD0, 0xF8, 0x60});
    // INIT is the lone RTS at $8000. The delay in PLAY is about 44800 cycles against a period of
    // 29780, so a call begun in period 1 ends during period 2 and the next one starts with period
    // 3.
    image.play = 0x8001;
    auto player = start(image.bytes(), 1);
    play(*player, 1.0);
    const std::vector<Group> groups = vsyncGroups(player->nsdLog());
    int value = 0;
    for (size_t k = 1; k < groups.size(); ++k) {
        if (k % 2 == 1) {
            // Odd groups hold a fresh call's write, and the value rises by one per call that ran.
            // A call restarted or queued during the overrun would put a write in an even group or
            // upset the count.
            ASSERT_EQ(groups[k], (Group{{0x4011, static_cast<uint8_t>(++value)}})) << k;
        } else {
            ASSERT_TRUE(groups[k].empty()) << k;
        }
    }
    // About 60 periods give some 30 calls; the bound keeps a log with few groups from passing
    // unnoticed.
    EXPECT_GT(value, 25);
}

TEST(PlayScheme, AJamStopsTheSongQuietly)
{
    // PLAY writes once and then jams.
    NsfImage image;
    // INIT is the RTS; PLAY loads 7, stores it to $4011 and meets $02, an opcode that halts a
    // 6502.
    image.program = code({0x60, 0xA9, 0x07, 0x8D, 0x11, 0x40, 0x02});
    image.play = 0x8001;
    auto player = start(image.bytes(), 1);
    play(*player, 0.5);
    const std::vector<Group> groups = vsyncGroups(player->nsdLog());
    // Half a second holds about 30 periods, so this shows that periods go on being logged after
    // the jam.
    ASSERT_GT(groups.size(), 20u);
    EXPECT_EQ(groups[1], (Group{{0x4011, 7}}));
    for (size_t k = 2; k < groups.size(); ++k) EXPECT_TRUE(groups[k].empty()) << k;
}

struct HostileCase {
    // Becomes the last part of the test's name, so it must be unique and use only letters, digits
    // and underscores.
    const char* name;
    NsfImage image;
};

// Leaves INIT and PLAY both at $8000, so one routine serves as both unless the caller moves them.
NsfImage withProgram(std::initializer_list<int> bytes)
{
    NsfImage image;
    image.program = code(bytes);
    return image;
}

std::vector<HostileCase> hostileCases()
{
    std::vector<HostileCase> cases;
    cases.push_back({"endless_init", withProgram({0x4C, 0x00, 0x80})});
    // INIT returns at once; PLAY at $8001 jumps to itself.
    NsfImage endlessPlay = withProgram({0x60, 0x4C, 0x01, 0x80});
    endlessPlay.play = 0x8001;
    cases.push_back({"endless_play", endlessPlay});
    cases.push_back({"brk_everywhere", withProgram({0x00})});
    NsfImage noSongs = withProgram({0x60});
    noSongs.songs = 0;
    cases.push_back({"zero_songs", noSongs});
    // Writes bank $FF to $5FF8 and jumps to $9000, while every initial bank is 255 too, far beyond
    // an eight-byte program.
    NsfImage wild = withProgram({0xA9, 0xFF, 0x8D, 0xF8, 0x5F, 0x4C, 0x00, 0x90});
    for (uint8_t& bank : wild.banks) bank = 0xFF;
    cases.push_back({"wild_banks", wild});
    NsfImage wildAddresses = withProgram({0x60});
    wildAddresses.init = 0x0000;
    wildAddresses.play = 0x4015;
    cases.push_back({"init_in_ram_play_on_registers", wildAddresses});
    // One microsecond is less than two CPU cycles, so periods fall due faster than even a lone RTS
    // can run.
    NsfImage tinyPeriod = withProgram({0x60});
    tinyPeriod.playMicroseconds = 1;
    cases.push_back({"play_every_microsecond", tinyPeriod});
    // Stack runaway: JSR to itself.
    cases.push_back({"recursion", withProgram({0x20, 0x00, 0x80})});
    // DMC sample from the top of memory, looping, at the fastest rate.
    cases.push_back({"dmc_wraps", withProgram({0xA9, 0x4F, 0x8D, 0x10, 0x40, 0xA9, 0xFF, 0x8D, 0x12, 0x40, 0x8D, 0x13,
                                               0x40, 0xA9, 0x1F, 0x8D, 0x15, 0x40, 0x60})});
    // Every register written with every value, in a loop.
    cases.push_back({"register_storm", withProgram({0xA2, 0x00, 0x8A, 0x9D, 0x00, 0x40, 0xE8, 0xE0, 0x18, 0xD0, 0xF8,
                                                    0xC8, 0x98, 0xA2, 0x00, 0x4C, 0x03, 0x80})});
    return cases;
}

class Hostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, PlaysWithoutCrashOrHang)
{
    const std::string image = GetParam().image.bytes();
    // All three lie outside the songs these images declare, below and above; sync 0 records the
    // cycle-timed log instead of groups.
    for (int song : {0, -5, 300}) {
        auto player = start(image, song, 0);
        ASSERT_TRUE(player);
        const auto began = std::chrono::steady_clock::now();
        std::vector<int16_t> buffer(2048);
        play(*player, 3.0, buffer.data());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        // Three seconds of sound must take less than three seconds to render, even for code that
        // never returns. The clock starts after start(), so loading and reset are not counted.
        EXPECT_LT(seconds, 3.0) << "song " << song;
        EXPECT_FALSE(player->nsdLog().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(PlayScheme, Hostile, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayScheme, RatesOutsideTheRangeAreHeldInIt)
{
    const std::string image = testSong("steady_notes");
    // Nothing is asserted about the samples: the test passes if the calls return for rates of
    // zero, below zero, far too low and far too high.
    for (int32_t rate : {0, -44100, 1, 999999999}) {
        int32_t sync = 1;
        auto player =
            Player::load(reinterpret_cast<const uint8_t*>(image.data()), static_cast<uint32_t>(image.size()), &sync);
        player->setSongNo(1);
        player->setFrequency(rate);
        player->reset();
        std::vector<int16_t> buffer(2048);
        // The buffer holds exactly 2048 samples, so the larger request below would run past its
        // end if it were not cut down.
        player->render(buffer.data(), 2048);
        player->render(buffer.data(), 5000);  // more than a call may ask: held at 2048
        player->render(buffer.data(), -3);
    }
}

}  // namespace
}  // namespace wavora::test
