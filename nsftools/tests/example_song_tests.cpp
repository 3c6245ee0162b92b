// The shipped example song with the real programs and the real sound
// library, and the example rebuilt from its source with ca65 and ld65.
#include "kit_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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
