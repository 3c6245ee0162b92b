// NSD logs read back: the header, and exactly the register writes the test
// songs' driver makes, in order, with their times or play-call groups.
#include <gtest/gtest.h>

#include <stdexcept>

#include "nsd_reader.h"
#include "player.h"
#include "sound_analysis.h"

namespace wavora::test {
namespace {

using Write = NsdWrite;

// The writes the driver of tests/nsf makes for a song, each with the
// number of the play call that makes it: the event list that the song
// table at $8000 points to, walked as the driver walks it.
std::vector<Write> driverWrites(const std::string& image, int song, int lastCall)
{
    // The program follows the 128-byte NSF header and is taken as loaded at $8000 without banks,
    // so $8000 is image byte 0x80; at() throws if the walk leaves the image.
    auto byteAt = [&](uint16_t address) { return static_cast<uint8_t>(image.at(0x80 + address - 0x8000)); };
    auto wordAt = [&](uint16_t address) { return static_cast<uint16_t>(byteAt(address) | byteAt(address + 1) << 8); };
    std::vector<Write> out;
    // Songs count from 1 and the table holds two-byte little-endian pointers, so song 3's pointer
    // is read at $8004.
    uint16_t event = wordAt(static_cast<uint16_t>(0x8000 + 2 * (song - 1)));
    // An event is four bytes: register address, value, and the calls to wait before the next
    // event. An address whose high byte is 0 ends the list. A wait of 0 keeps the next write in
    // the same call, so waits of 0, 0, 30 give calls 1, 1, 1, 31.
    for (int call = 1; call <= lastCall && byteAt(event + 1) != 0; event += 4) {
        out.push_back({call, wordAt(event), byteAt(event + 2)});
        call += byteAt(event + 3);
    }
    return out;
}

constexpr int64_t kPlayMicroseconds = 16639;
constexpr int64_t kClock = 1789773;
// The CPU cycle at which a play call falls due. Multiplying before the single division keeps
// rounding from adding up over the calls: call 1 is at 29780, call 2 at 59560, call 180 at
// 5360405.
int64_t tickCycle(int64_t call) { return call * kPlayMicroseconds * kClock / 1000000; }

std::vector<uint8_t> recordLog(const std::string& image, int song, int32_t sync, double seconds)
{
    auto player = Player::load(reinterpret_cast<const uint8_t*>(image.data()), static_cast<uint32_t>(image.size()), &sync);
    if (!player) throw std::runtime_error("song refused");
    player->setSongNo(song);
    player->setFrequency(48000);
    player->reset();
    // A null buffer runs the song without collecting samples. One second is 23 renders of 2048 and
    // a last one of 896.
    for (int n = static_cast<int>(seconds * 48000); n > 0; n -= 2048) player->render(nullptr, std::min(n, 2048));
    return player->nsdLog();
}

struct LogCase {
    const char* song;
    int number;
};
const LogCase kLogCases[] = {{"steady_notes", 1}, {"steady_notes", 3}, {"steady_notes", 5}, {"little_song", 1}};

TEST(NsdLog, HeaderDescribesTheSong)
{
    const std::string image = testSong("steady_notes");
    const NsdLog log = readNsd(recordLog(image, 2, 1, 1.0));
    EXPECT_EQ(log.tag, std::string("NSD\x1a"));
    EXPECT_EQ(log.version, 1);
    EXPECT_EQ(log.headerSize, 32);
    EXPECT_EQ(log.sync, 1);
    EXPECT_EQ(log.song, 2);
    EXPECT_EQ(log.region, 0);
    EXPECT_EQ(log.expansion, 0);
    EXPECT_EQ(log.flags, 0);
    EXPECT_EQ(log.clock, 1789773u);
    EXPECT_EQ(log.playMicroseconds, 16639u);
    EXPECT_EQ(log.writeCount, log.writes.size());
}

TEST(NsdLog, VsyncGroupsHoldEachPlayCallsWrites)
{
    for (const LogCase& c : kLogCases) {
        const std::string image = testSong(c.song);
        const NsdLog log = readNsd(recordLog(image, c.number, 1, 3.0));
        // Group 0 is INIT's; then one group per play period begun within 3 s.
        const int64_t cycles = (3 * 48000 * kClock + 47999) / 48000;
        // Three seconds are 5369319 cycles. Call 180 begins at 5360405 and call 181 would begin at
        // 5390185, so this stops at 180 and the span must be 181.
        int64_t calls = 0;
        while (tickCycle(calls + 1) < cycles) ++calls;
        EXPECT_EQ(log.span, calls + 1) << c.song << " " << c.number;
        // The comparison includes the group number, and the expected list starts at call 1, so a
        // write logged in INIT's group 0 would also make it fail.
        EXPECT_EQ(log.writes, driverWrites(image, c.number, static_cast<int>(calls))) << c.song << " " << c.number;
    }
}

TEST(NsdLog, CpuLogsTimeEachWriteWithinItsPlayCall)
{
    for (const LogCase& c : kLogCases) {
        const std::string image = testSong(c.song);
        const NsdLog log = readNsd(recordLog(image, c.number, 0, 3.0));
        // 1000 calls reach far past the 180 that fit in 3 s, so the log should be a prefix of this
        // list; the size check below keeps expected[i] in range.
        const std::vector<Write> expected = driverWrites(image, c.number, 1000);
        ASSERT_LE(log.writes.size(), expected.size());
        EXPECT_EQ(log.writeCount, log.writes.size());
        EXPECT_GE(log.span, 3u * kClock);
        for (size_t i = 0; i < log.writes.size(); ++i) {
            const Write& w = log.writes[i];
            EXPECT_EQ(w.address, expected[i].address) << i;
            EXPECT_EQ(w.value, expected[i].value) << i;
            // The expected entry holds a call number, the logged one a cycle. A write of call 1
            // must fall from cycle 29780 up to, but not including, 59560.
            EXPECT_GE(w.when, tickCycle(expected[i].when)) << i;
            EXPECT_LT(w.when, tickCycle(expected[i].when + 1)) << i;
        }
        // Every write of the calls made within 3 s is there.
        size_t within = 0;
        while (within < expected.size() && tickCycle(expected[within].when) + 2000 < int64_t{3} * kClock) ++within;
        // The count leaves out calls due less than 2000 cycles before the end, since the log may
        // stop before their writes are made. Such writes may still be present, hence at least and
        // not equal.
        EXPECT_GE(log.writes.size(), within) << c.song;
    }
}

TEST(NsdLog, LogsAreByteIdenticalAcrossRuns)
{
    const std::string image = testSong("little_song");
    for (int32_t sync : {0, 1, 7})
        EXPECT_EQ(recordLog(image, 1, sync, 2.0), recordLog(image, 1, sync, 2.0)) << "sync " << sync;
}

TEST(NsdLog, OtherSyncValuesGroupByPlayCallAndKeepTheirNumber)
{
    const std::string image = testSong("steady_notes");
    const NsdLog vsync = readNsd(recordLog(image, 1, 1, 1.0));
    // The value -1 also shows that the header field is read back as signed.
    for (int32_t sync : {2, -1, 100}) {
        const NsdLog log = readNsd(recordLog(image, 1, sync, 1.0));
        EXPECT_EQ(log.sync, sync);
        EXPECT_EQ(log.writes, vsync.writes);
        EXPECT_EQ(log.span, vsync.span);
    }
}

}  // namespace
}  // namespace wavora::test
