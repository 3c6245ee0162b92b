// nsflog's test build run on real files, with every call to the sound library
// recorded; the stand-in's log tells which song, rate and sync type it was
// given and how much time it played.
#include "recorded_run.h"

#include <gtest/gtest.h>

using kit::Case;

namespace {

const std::string song3 = nsfFile(3);
const kit::Files song = {{"song.nsf", song3}};

const std::string usage =
    "Usage: nsflog [options]... file...\n"
    "Options:\n"
    "  -s<sync>         set sync type 0:cpu 1:vsync\n"
    "  -t<time>         set output time in sec\n"
    "  -n<songno>       set output song no\n"
    "  -o<file>         place output into the <file>\n";

// The stand-in's log: two writes (and an empty one) through the write function.
std::string expectedLog(int32_t songNo, int32_t syncType, uint32_t samples)
{
    return "log of song " + std::to_string(songNo) + " at 48000 Hz, sync " + std::to_string(syncType) + "\n" +
           std::to_string(samples) + " samples\n";
}

// A run that plays `seconds` and writes the log to `output`.
Case logs(std::string name, std::vector<std::string> args, kit::Files files, std::string output, int32_t songNo,
          int32_t syncType, uint32_t seconds, uint32_t length = 200)
{
    const std::string log = expectedLog(songNo, syncType, seconds * 48000);
    const std::string wrote = "OutputNSD wrote " + std::to_string(log.find('\n') + 1) + " " +
                              std::to_string(log.size() - log.find('\n') - 1) + " 0\n";
    const std::string open = "StartNSD " + std::to_string(length) + " sync " + std::to_string(syncType);
    return recordedCase(std::move(name), std::move(args), std::move(files), finished,
                        {{output, log}, {"calls.txt", playCalls(open, songNo, 48000, "null", seconds * 48000, wrote)}});
}

Case refused(std::string name, std::vector<std::string> args, kit::Files files, std::string err)
{
    return recordedCase(std::move(name), std::move(args), std::move(files), std::move(err), {});
}

std::vector<Case> cases()
{
    return {
        // 30 x 48000 samples' worth of time: 703 calls of 2048 and one of 256.
        logs("Defaults", {"song.nsf"}, song, "song_3.nsd", 3, 1, 30),
        logs("CpuSyncTenSeconds", {"-s", "0", "-t", "10", "-o", "log.nsd", "song.nsf"}, song, "log.nsd", 3, 0, 10),
        logs("AttachedValues", {"-s0", "-t1", "-n2", "-olog.nsd", "song.nsf"}, song, "log.nsd", 2, 0, 1),
        logs("SyncWithoutDigitsIsZero", {"-s", "vsync", "-t", "1", "song.nsf"}, song, "song_3.nsd", 3, 0, 1),
        logs("SyncPassedOnUnchecked", {"-s", "7", "-t", "1", "song.nsf"}, song, "song_3.nsd", 3, 7, 1),
        logs("NegativeSyncPassedOn", {"-s", "-1", "-t", "1", "song.nsf"}, song, "song_3.nsd", 3, -1, 1),
        logs("ZeroTimeAndSongMeanDefaults", {"-t", "0", "-n", "0", "song.nsf"}, song, "song_3.nsd", 3, 1, 30),
        logs("StartSongZeroMeansOne", {"-t", "1", "song"}, {{"song.nsf", nsfFile(0, 128)}}, "song_1.nsd", 1, 1, 1, 128),
        logs("NameAsTyped", {"-t", "1", "dir.v2/tune"}, {{"dir.v2/tune.nsf", song3}}, "dir.v2/tune_3.nsd", 3, 1, 1),
        logs("FirstFileOnly", {"-t", "1", "a.nsf", "-s", "0", "b.nsf"}, {{"a.nsf", song3}}, "a_3.nsd", 3, 1, 1),
        // A rate is no option here: "-f" is the file.
        refused("RateIsNoOption", {"-f", "8000", "song.nsf"}, song, "Error: File '-f' cannot open\n"),

        refused("NoArguments", {}, song, usage),
        refused("SyncWithoutValue", {"-s"}, song, usage),
        refused("LastOptionWithoutValue", {"-s", "0", "-t"}, song, usage),

        refused("Missing", {"song"}, {}, "Error: File 'song' cannot open\n"),
        refused("NotAnNsf", {"song.nsf"}, {{"song.nsf", "NESN" + song3.substr(4)}},
                "Error: File 'song.nsf' is wrong format\n"),
        refused("ShorterThanHeader", {"song.nsf"}, {{"song.nsf", "NESM\x1A"}},
                "Error: File 'song.nsf' is wrong format\n"),
        refused("NegativeTime", {"-t", "-30", "song.nsf"}, song, "Error: Playing time -30 is negative\n"),
        // 89479 x 48000 is past 2^32.
        refused("TimeBeyond32Bits", {"-t", "89479", "song.nsf"}, song,
                "Error: Playing time 89479 sec at 48000 Hz is too long\n"),

        // The log is not asked for when it has nowhere to go; the handle is
        // still let go of.
        recordedCase("OutputCannotBeCreated", {"-o", "no/such/log.nsd", "song.nsf"}, song,
                     "Error: File 'no/such/log.nsd' cannot open\n",
                     {{"calls.txt", "StartNSD 200 sync 1\nTerminate, image unchanged\n"}}),
        recordedCase("LibraryRefuses", {"-s", "0", "song.nsf"}, song, "Error: File 'song.nsf' is wrong format\n",
                     {{"calls.txt", "StartNSD 200 sync 0\n"}}, {"TUNEBOX_REFUSE=1"}),
    };
}

class NsflogCase : public testing::TestWithParam<Case> {};

// Started under the real program's name, as the usage shows it.
TEST_P(NsflogCase, WholeOutcome)
{
    Case c = GetParam();
    c.run.argv0 = "nsflog";
    kit::checkCase(recordedProgram("nsflog"), c);
}

INSTANTIATE_TEST_SUITE_P(Nsflog, NsflogCase, testing::ValuesIn(cases()), KIT_CASE_NAME);

}  // namespace
