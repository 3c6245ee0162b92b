// The shipped example song with the real programs and the real sound
// library, and the example rebuilt from its source with ca65 and ld65.
#include "kit_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const std::string song = kit::readFile(kit::sourcePath("examples/nsfwave/song.nsf"));

kit::Result run(const std::string& program, std::vector<std::string> args) {
    kit::Run r;
    r.args = std::move(args);
    r.files = {{"song.nsf", song}};
    return kit::runProgram(program, r);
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

TEST(ExampleSong, LogIsTheSameOnEveryRun) {
    for (const char* sync : {"0", "1"}) {
        const kit::Result first = run("nsflog", {"-s", sync, "-t", "3", "-o", "song.nsd", "song.nsf"});
        const kit::Result second = run("nsflog", {"-s", sync, "-t", "3", "-o", "song.nsd", "song.nsf"});
        EXPECT_EQ(first.err, "Finished. 00:00\n");
        ASSERT_EQ(first.written.size(), 1u) << "sync " << sync;
        EXPECT_EQ(first.written.at("song.nsd"), second.written.at("song.nsd")) << "sync " << sync;
    }
}
