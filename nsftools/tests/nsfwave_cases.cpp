// nsfwave's test build run on real files, with every call to the sound
// library recorded: the whole outcome of each case is checked, the WAV file,
// the messages and the library calls included.
#include "recorded_run.h"

#include <gtest/gtest.h>

#include <filesystem>

using kit::Case;

namespace {

const std::string song2 = nsfFile(2);       // starts with song 2
const std::string song0 = nsfFile(0, 300);  // start song byte 0: song 1
const std::string other = nsfFile(4, 150, 'y');

const std::string usage =
    "Usage: nsfwave [options]... file...\n"
    "Options:\n"
    "  -f<frequency>    set output frequency in Hz\n"
    "  -t<time>         set output time in sec\n"
    "  -n<songno>       set output song no\n"
    "  -o<file>         place output into the <file>\n";

// A run that renders `samples` at `rate` into `output`.
Case renders(std::string name, std::vector<std::string> args, kit::Files files, std::string output, int32_t songNo,
             uint32_t rate, uint32_t samples, uint32_t length = 200)
{
    return recordedCase(std::move(name), std::move(args), std::move(files), finished,
                        {{output, expectedWav(rate, samples)},
                         {"calls.txt", playCalls("Load " + std::to_string(length), songNo, static_cast<int32_t>(rate),
                                                 "buffer", samples)}});
}

// A run refused with `err` before the library is called: nothing is written.
Case refused(std::string name, std::vector<std::string> args, kit::Files files, std::string err)
{
    return recordedCase(std::move(name), std::move(args), std::move(files), std::move(err), {});
}

std::vector<Case> cases()
{
    const kit::Files song = {{"song.nsf", song2}};
    return {
        // 44100 x 30 samples: 645 calls of 2048 and one of 2040.
        renders("Defaults", {"song.nsf"}, song, "song_2.wav", 2, 44100, 1323000),
        renders("ShortRun", {"-f", "8000", "-t", "1", "song.nsf"}, song, "song_2.wav", 2, 8000, 8000),
        renders("OneFullCall", {"-f", "2048", "-t", "1", "song.nsf"}, song, "song_2.wav", 2, 2048, 2048),
        renders("OneCallMore", {"-f", "2049", "-t", "1", "song.nsf"}, song, "song_2.wav", 2, 2049, 2049),
        renders("TwoFullCalls", {"-f", "2048", "-t", "2", "song.nsf"}, song, "song_2.wav", 2, 2048, 4096),
        renders("AttachedValues", {"-f11025", "-t2", "-n5", "-oout.wav", "song.nsf"}, song, "out.wav", 5, 11025, 22050),
        renders("TimeOnly", {"-t", "2", "song.nsf"}, song, "song_2.wav", 2, 44100, 88200),
        renders("LaterOptionWins", {"-f", "8000", "-t", "3", "-f", "2000", "-t", "1", "-n", "7", "-n", "1", "song.nsf"},
                song, "song_1.wav", 1, 2000, 2000),
        renders("ZeroValuesMeanDefaults", {"-f", "0", "-t", "0", "-n", "0", "song.nsf"}, song, "song_2.wav", 2, 44100,
                1323000),
        renders("ValueWithoutDigitsIsZero", {"-f", "fast", "-tone", "-n", "x", "song.nsf"}, song, "song_2.wav", 2,
                44100, 1323000),
        renders("BlanksSignAndTrailingText", {"-f", " +4000Hz", "-t", "\t1s", "song.nsf"}, song, "song_2.wav", 2, 4000,
                4000),
        renders("StartSongZeroMeansOne", {"-t", "1", "-f", "1000", "tune.nsf"}, {{"tune.nsf", song0}}, "tune_1.wav", 1,
                1000, 1000, 300),
        renders("SongNumberGiven", {"-n", "9", "-t", "1", "-f", "1000", "song.nsf"}, song, "song_9.wav", 9, 1000, 1000),
        renders("NegativeSongNumberPassedOn", {"-n", "-3", "-t", "1", "-f", "1000", "song.nsf"}, song, "song_-3.wav",
                -3, 1000, 1000),
        // The name as typed is tried first, then with ".nsf" added; the
        // output is named after the name as typed.
        renders("NsfAdded", {"-t", "1", "-f", "1000", "song"}, song, "song_2.wav", 2, 1000, 1000),
        renders("PlainNameFirst", {"-o", "out.wav", "-t", "1", "-f", "1000", "song"},
                {{"song", other}, {"song.nsf", song2}}, "out.wav", 4, 1000, 1000, 150),
        renders("FolderPassedOver", {"-t", "1", "-f", "1000", "song"}, {{"song/inside", "x"}, {"song.nsf", song2}},
                "song_2.wav", 2, 1000, 1000),
        renders("NsfAddedAlsoAfterNsf", {"-t", "1", "-f", "1000", "a.nsf"}, {{"a.nsf.nsf", song2}}, "a_2.wav", 2, 1000,
                1000),
        renders("FolderKeepsItsDot", {"-t", "1", "-f", "1000", "my.dir/song"}, {{"my.dir/song", song2}},
                "my.dir/song_2.wav", 2, 1000, 1000),
        renders("FolderNoExtension", {"-t", "1", "-f", "1000", "music/song"}, {{"music/song.nsf", song2}},
                "music/song_2.wav", 2, 1000, 1000),
        renders("LastDotOnly", {"-t", "1", "-f", "1000", "a.b.c"}, {{"a.b.c", song2}}, "a.b_2.wav", 2, 1000, 1000),
        renders("BackslashEndsFolder", {"-t", "1", "-f", "1000", "x.y\\song"}, {{"x.y\\song", song2}},
                "x.y\\song_2.wav", 2, 1000, 1000),
        renders("ColonEndsFolder", {"-t", "1", "-f", "1000", "x.y:song"}, {{"x.y:song", song2}}, "x.y:song_2.wav", 2,
                1000, 1000),
        renders("DotFileLosesItsName", {"-t", "1", "-f", "1000", ".nsf"}, {{".nsf", song2}}, "_2.wav", 2, 1000, 1000),
        renders("EmptyOutputNameMeansDefault", {"-o", "", "-t", "1", "-f", "1000", "song.nsf"}, song, "song_2.wav", 2,
                1000, 1000),
        renders("OutputValueMayLookLikeAnOption", {"-o", "-n", "-t", "1", "-f", "1000", "song.nsf"}, song, "-n", 2,
                1000, 1000),
        renders("ExistingOutputReplaced", {"-o", "out.wav", "-t", "1", "-f", "1000", "song.nsf"},
                {{"song.nsf", song2}, {"out.wav", std::string(5000, 'z')}}, "out.wav", 2, 1000, 1000),
        // Only the first file is rendered; options after it are not read.
        renders("FirstFileOnly", {"-n", "3", "-t", "1", "-f", "1000", "a.nsf", "b.nsf"},
                {{"a.nsf", song2}, {"b.nsf", other}}, "a_3.wav", 3, 1000, 1000),
        renders("OptionsAfterFileIgnored", {"-t", "1", "-f", "1000", "a.nsf", "-n", "3", "-o", "x.wav"},
                {{"a.nsf", song2}}, "a_2.wav", 2, 1000, 1000),
        // Another program's option is a file name here.
        refused("OtherOptionIsAFile", {"-s", "0", "song.nsf"}, song, "Error: File '-s' cannot open\n"),

        refused("NoArguments", {}, song, usage),
        refused("RateWithoutValue", {"-f"}, song, usage),
        refused("LastOptionWithoutValue", {"-t", "1", "-o"}, song, usage),
        refused("OnlyOptions", {"-t", "1", "-n", "2"}, song, usage),

        refused("Missing", {"song"}, {}, "Error: File 'song' cannot open\n"),
        refused("FolderIsNoFile", {"song"}, {{"song/inside", song2}}, "Error: File 'song' cannot open\n"),
        refused("MissingWithExtension", {"gone.nsf"}, song, "Error: File 'gone.nsf' cannot open\n"),
        refused("NotAnNsf", {"song.nsf"}, {{"song.nsf", "RIFF" + song2.substr(4)}},
                "Error: File 'song.nsf' is wrong format\n"),
        refused("LowerCaseTag", {"song.nsf"}, {{"song.nsf", "nesm" + song2.substr(4)}},
                "Error: File 'song.nsf' is wrong format\n"),
        refused("EmptyFile", {"song"}, {{"song.nsf", ""}}, "Error: File 'song' is wrong format\n"),
        refused("ShorterThanTag", {"song.nsf"}, {{"song.nsf", "NES"}}, "Error: File 'song.nsf' is wrong format\n"),
        refused("ShorterThanHeader", {"song.nsf"}, {{"song.nsf", song2.substr(0, 127)}},
                "Error: File 'song.nsf' is wrong format\n"),
        refused("NegativeRate", {"-f", "-44100", "song.nsf"}, song, "Error: Sample rate -44100 is negative\n"),
        refused("NegativeTime", {"-t", "-1", "song.nsf"}, song, "Error: Playing time -1 is negative\n"),
        refused("SizeBeyond32Bits", {"-f", "192000", "-t", "20000", "song.nsf"}, song,
                "Error: Playing time 20000 sec at 192000 Hz is too long\n"),
        // 2 x 2147483629 + 38 is 2^32: one sample too many for the header.
        refused("OneSampleTooMany", {"-f", "2147483629", "-t", "1", "song.nsf"}, song,
                "Error: Playing time 1 sec at 2147483629 Hz is too long\n"),
        refused("HugeValuesHeldInRange", {"-f", "99999999999999999999", "song.nsf"}, song,
                "Error: Playing time 30 sec at 2147483647 Hz is too long\n"),

        // The library is called, and let go of, even when the output cannot be made.
        recordedCase("OutputCannotBeCreated", {"-o", "no/such/out.wav", "song.nsf"}, song,
                     "Error: File 'no/such/out.wav' cannot open\n",
                     {{"calls.txt", "Load 200\nTerminate, image unchanged\n"}}),
        recordedCase("LibraryRefuses", {"song.nsf"}, song, "Error: File 'song.nsf' is wrong format\n",
                     {{"calls.txt", "Load 200\n"}}, {"TUNEBOX_REFUSE=1"}),
    };
}

class NsfwaveCase : public testing::TestWithParam<Case> {};

// Started under the real program's name, as the usage shows it.
TEST_P(NsfwaveCase, WholeOutcome)
{
    Case c = GetParam();
    c.run.argv0 = "nsfwave";
    kit::checkCase(recordedProgram("nsfwave"), c);
}

INSTANTIATE_TEST_SUITE_P(Nsfwave, NsfwaveCase, testing::ValuesIn(cases()), KIT_CASE_NAME);

// The usage names the program as it was started.
TEST(Nsfwave, UsageShowsFirstWord)
{
    kit::Run run;
    run.argv0 = "/opt/kit/nsfwave";
    const kit::Result r = kit::runProgram(recordedProgram("nsfwave"), run);
    EXPECT_EQ(r.err, "Usage: /opt/kit/nsfwave" + usage.substr(std::string("Usage: nsfwave").size()));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
}

// A file too long for the library's 32-bit length is no NSF it can play; it
// is refused without being read (the file is sparse).
TEST(Nsfwave, FileBeyond32BitsIsWrongFormat)
{
    kit::TempDir dir;
    const std::string name = dir.file("huge.nsf");
    kit::writeFile(name, song2);
    std::filesystem::resize_file(name, uint64_t{1} << 32);
    kit::Run run;
    run.args = {name};
    run.env = {"TUNEBOX_CALLS=calls.txt"};
    const kit::Result r = kit::runProgram(recordedProgram("nsfwave"), run);
    EXPECT_EQ(r.err, "Error: File '" + name + "' is wrong format\n");
    EXPECT_TRUE(r.written.empty());
    EXPECT_EQ(r.status, 0);
}

}  // namespace
