// The play period a header asks for and the rate PLAY then runs at.
#include <gtest/gtest.h>

#include "nsd_reader.h"
#include "nsf_builder.h"
#include "player.h"

namespace wavora::test {
namespace {

// The number of play periods begun in `seconds`: the groups of a vsync log
// but INIT's.
size_t playCalls(uint16_t microseconds, uint8_t region, double seconds)
{
    NsfImage image;
    image.program = code({0x60});
    image.playMicroseconds = microseconds;
    image.region = region;
    const std::string bytes = image.bytes();
    const int32_t sync = 1;
    auto player =
        Player::load(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &sync);
    player->setFrequency(48000);
    player->reset();
    for (int n = static_cast<int>(seconds * 48000); n > 0; n -= 2048) player->render(nullptr, std::min(n, 2048));
    return readNsd(player->nsdLog()).span - 1;  // the first group holds INIT's writes
}

TEST(PlayRate, FramePeriodsPlayAtTheFrameRate)
{
    struct Row {
        uint16_t microseconds;
        uint8_t region;
        uint64_t numerator, denominator;
    };
    // clang-format off
    const Row rows[] = {
        {16666, 0, 59561, 2 * 1789773}, {16667, 0, 59561, 2 * 1789773}, {0, 0, 59561, 2 * 1789773},
        {20000, 1, 66495, 2 * 1662607}, {0, 1, 66495, 2 * 1662607},     {16639, 0, 16639, 1000000},
        {19997, 1, 19997, 1000000},     {16665, 0, 16665, 1000000},     {1, 0, 1, 1000000},
    };
    // clang-format on
    for (const Row& row : rows) {
        NsfHeader header{};
        header.ntscMicroseconds = header.palMicroseconds = row.microseconds;
        header.regionFlags = row.region;
        const PlayPeriod period = header.playPeriod();
        EXPECT_EQ(period.numerator, row.numerator) << row.microseconds;
        EXPECT_EQ(period.denominator, row.denominator) << row.microseconds;
    }
}

TEST(PlayRate, OneMinuteOfCalls)
{
    // 60.0988 Hz for a minute: 3605 calls begun; 16666 us taken literally
    // would make 3600, 90 ms of drift.
    EXPECT_EQ(playCalls(16666, 0, 60.0), 3605u);
    EXPECT_EQ(playCalls(16667, 0, 60.0), 3605u);
    EXPECT_EQ(playCalls(20000, 1, 60.0), 3000u);  // 50.007 Hz: 3000.4
    EXPECT_EQ(playCalls(10000, 0, 60.0), 6000u);  // as written
}

}  // namespace
}  // namespace wavora::test
