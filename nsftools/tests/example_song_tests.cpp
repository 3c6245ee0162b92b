// The shipped example song with the real programs and the real sound
// library, and the example rebuilt from its source with ca65 and ld65.
#include "kit_harness.h"
#include "nsd_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const std::string song = kit::readFile(kit::sourcePath("examples/nsfwave/song.nsf"));

kit::Result run(const std::string& program, std::vector<std::string> args) {
    kit::Run r;
    r.args = std::move(args);
    r.files = {{"song.nsf", song}};
    return kit::runProgram(program, r);
}

// The largest sample magnitude of the WAV samples from `from` to `to` seconds.
int peak(const std::string& wav, uint32_t rate, double from, double to) {
    int most = 0;
    const size_t first = 46 + 2 * static_cast<size_t>(from * rate), last = 46 + 2 * static_cast<size_t>(to * rate);
    for (size_t at = first; at + 1 < wav.size() && at < last; at += 2) {
        const int sample = static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1]) << 8);
        most = std::max(most, std::abs(sample));
    }
    return most;
}

struct Write {
    uint16_t address;
    uint8_t value;
    uint64_t cycle;  // in cpu-sync logs; 0 in vsync logs
    bool operator==(const Write& other) const { return address == other.address && value == other.value; }
};

// An NSD log read back: its header fields and its writes, grouped by play
// period for vsync (one group of all writes for cpu sync).
struct NsdLog {
    int32_t syncType = -1;
    uint32_t clock = 0, period = 0;
    std::vector<std::vector<Write>> groups;
};

NsdLog readNsd(const std::string& bytes) {
    NsdLog log;
    const wavora::test::NsdLog read = wavora::test::readNsd(bytes);
    if (read.tag != "NSD\x1A") return log;
    log.syncType = read.sync;
    log.clock = read.clock;
    log.period = read.playMicroseconds;
    log.groups.resize(read.sync == 0 ? 1 : read.span);
    for (const wavora::test::NsdWrite& w : read.writes)
        log.groups[read.sync == 0 ? 0 : size_t(w.when)].push_back({w.address, w.value, read.sync == 0 ? uint64_t(w.when) : 0});
    return log;
}

// What the example's driver writes: INIT, then the first four play calls of
// song 1 (noise, triangle, pulse 2, pulse 1 in that order, then the volume
// decays).
const std::vector<std::vector<Write>> driverWrites = {
    {{0x4015, 0x0F, 0}, {0x4017, 0x40, 0}, {0x4001, 0x08, 0}, {0x4005, 0x08, 0}},
    {{0x400E, 0x0E, 0}, {0x400C, 0x3F, 0}, {0x400F, 0x08, 0}, {0x400C, 0x3E, 0}, {0x4008, 0xFF, 0},
     {0x400A, 0xFB, 0}, {0x400B, 0x09, 0}, {0x4004, 0x77, 0}, {0x4006, 0xFB, 0}, {0x4007, 0x09, 0},
     {0x4000, 0xBC, 0}, {0x4002, 0xFD, 0}, {0x4003, 0x08, 0}},
    {{0x400C, 0x3D, 0}},
    {{0x400C, 0x3C, 0}},
    {{0x400C, 0x3B, 0}, {0x4000, 0xBB, 0}},
};

}  // namespace

TEST(ExampleSong, RebuildsFromItsSource) {
    kit::TempDir dir;
    const std::string built = dir.file("song.nsf");
    const std::string command = kit::sourcePath("examples/nsfwave/build.sh") + " " + built;
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(kit::readFile(built), song);
}

TEST(ExampleSong, RendersToAWavOfTheStatedSize) {
    const kit::Result r = run("nsfwave", {"-f", "22050", "-t", "2", "song.nsf"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "Finished. 00:00\n");
    ASSERT_EQ(r.written.size(), 1u);
    const std::string& wav = r.written.at("song_1.wav");
    ASSERT_EQ(wav.size(), 46u + 2 * 44100);
    EXPECT_EQ(wav.substr(0, 46), "RIFF" + kit::le32(88238) + "WAVEfmt " + kit::le32(18) + kit::le16(1) +
                                     kit::le16(1) + kit::le32(22050) + kit::le32(44100) + kit::le16(2) +
                                     kit::le16(16) + kit::le16(0) + "data" + kit::le32(88200));
}

// Song 1 sounds all the way; song 2 is a short fanfare, then silence.
TEST(ExampleSong, SoundsWhereItPlaysAndIsSilentAfterTheFanfare) {
    const kit::Result lights = run("nsfwave", {"-f", "8000", "-t", "6", "song.nsf"});
    const std::string& wav1 = lights.written.at("song_1.wav");
    for (int second = 0; second < 6; ++second) EXPECT_GT(peak(wav1, 8000, second, second + 1), 2000) << second;
    const kit::Result fanfare = run("nsfwave", {"-n", "2", "-f", "8000", "-t", "3", "song.nsf"});
    const std::string& wav2 = fanfare.written.at("song_2.wav");
    EXPECT_GT(peak(wav2, 8000, 0, 1.5), 2000);
    EXPECT_LT(peak(wav2, 8000, 2.0, 3.0), 32);
}

TEST(ExampleSong, LogIsTheSameOnEveryRun) {
    for (const char* sync : {"0", "1"}) {
        const kit::Result first = run("nsflog", {"-s", sync, "-t", "3", "-o", "song.nsd", "song.nsf"});
        const kit::Result second = run("nsflog", {"-s", sync, "-t", "3", "-o", "song.nsd", "song.nsf"});
        EXPECT_EQ(first.err, "Finished. 00:00\n");
        ASSERT_EQ(first.written.size(), 1u) << "sync " << sync;
        EXPECT_GT(first.written.at("song.nsd").size(), 100u) << "sync " << sync;
        EXPECT_EQ(first.written.at("song.nsd"), second.written.at("song.nsd")) << "sync " << sync;
    }
}

// Both sync types hold the driver's own writes in order; with cpu sync, INIT's
// writes come before the first play period and the rest after it.
TEST(ExampleSong, LogHoldsTheDriversWrites) {
    const NsdLog vsync = readNsd(run("nsflog", {"-t", "1", "-o", "v.nsd", "song.nsf"}).written["v.nsd"]);
    EXPECT_EQ(vsync.syncType, 1);
    EXPECT_EQ(vsync.clock, 1789773u);
    EXPECT_EQ(vsync.period, 16639u);
    ASSERT_GE(vsync.groups.size(), driverWrites.size());
    for (size_t g = 0; g < driverWrites.size(); ++g) EXPECT_EQ(vsync.groups[g], driverWrites[g]) << "group " << g;

    const NsdLog cpu = readNsd(run("nsflog", {"-s", "0", "-t", "1", "-o", "c.nsd", "song.nsf"}).written["c.nsd"]);
    EXPECT_EQ(cpu.syncType, 0);
    ASSERT_EQ(cpu.groups.size(), 1u);
    std::vector<Write> expected;
    for (const auto& group : driverWrites) expected.insert(expected.end(), group.begin(), group.end());
    ASSERT_GE(cpu.groups[0].size(), expected.size());
    const std::vector<Write> first(cpu.groups[0].begin(), cpu.groups[0].begin() + static_cast<long>(expected.size()));
    EXPECT_EQ(first, expected);
    const uint64_t firstPlay = 16639ull * 1789773 / 1000000;
    EXPECT_LT(first[3].cycle, firstPlay);
    EXPECT_GE(first[4].cycle, firstPlay);
    EXPECT_LT(first[16].cycle, 2 * firstPlay);
    EXPECT_GE(first[17].cycle, 2 * firstPlay);
}
