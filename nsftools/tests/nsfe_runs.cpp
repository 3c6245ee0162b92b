// nsfwave and nsflog, with the real sound library, on NSFe files made from
// the shipped example song: tracks are numbered as the file numbers them,
// a track's stated length and fade set the playing time, and the log is
// the one of the NSF the file was made from.
#include "kit_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "nsfe_builder.h"

namespace {

using namespace wavora::test;

const std::string nsf = kit::readFile(kit::sourcePath("examples/nsfwave/song.nsf"));

// Song 1 plays 1 s and fades for 0.5 s; song 2 states no length. The file
// starts with song 2 and keeps the NSF's play period of 16639 us.
std::string exampleNsfe()
{
    std::string info = infoOf(nsf);
    info[9] = 1;
    return "NSFE" + chunk("INFO", info) + chunk("RATE", le16(16639)) + chunk("DATA", programOf(nsf)) +
           chunk("time", values32({1000, -1})) + chunk("fade", values32({500})) +
           chunk("tlbl", texts({"Rooftop Lights", "Fanfare"})) + chunk("NEND", "");
}

kit::Result run(const std::string& program, std::vector<std::string> args, const kit::Files& files)
{
    kit::Run r;
    r.args = std::move(args);
    r.files = files;
    return kit::runProgram(program, r);
}

std::vector<int16_t> samplesOf(const std::string& wav)
{
    std::vector<int16_t> out;
    for (size_t at = 46; at + 1 < wav.size(); at += 2)
        out.push_back(static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1]) << 8));
    return out;
}

double rms(const std::vector<int16_t>& samples, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

std::string wavHeader(uint32_t samples, uint32_t rate)
{
    return "RIFF" + kit::le32(2 * samples + 38) + "WAVEfmt " + kit::le32(18) + kit::le16(1) + kit::le16(1) +
           kit::le32(rate) + kit::le32(2 * rate) + kit::le16(2) + kit::le16(16) + kit::le16(0) + "data" +
           kit::le32(2 * samples);
}

TEST(NsfeRuns, TrackLengthAndFadeMakeThePlayingTime)
{
    const kit::Result r = run("nsfwave", {"-f", "8000", "-n", "1", "song.nsfe"}, {{"song.nsfe", exampleNsfe()}});
    EXPECT_EQ(r.err, "Finished. 00:00\n");
    ASSERT_EQ(r.written.size(), 1u);
    const std::string& wav = r.written.at("song_1.wav");
    ASSERT_EQ(wav.size(), 46u + 2 * 12000) << "1.5 s at 8000 Hz";
    EXPECT_EQ(wav.substr(0, 46), wavHeader(12000, 8000));

    // Up to the fade the samples are the NSF's; then each tenth of a second
    // is quieter than the one before, down to silence. The NSF is rendered
    // past the fade's start, so that both renders end their blocks alike there
    // (the last sample of a render depends on where its block ends).
    const kit::Result plain = run("nsfwave", {"-f", "8000", "-t", "2", "song.nsf"}, {{"song.nsf", nsf}});
    const std::vector<int16_t> faded = samplesOf(wav), full = samplesOf(plain.written.at("song_1.wav"));
    EXPECT_EQ(std::vector<int16_t>(faded.begin(), faded.begin() + 8000),
              std::vector<int16_t>(full.begin(), full.begin() + 8000));
    double before = rms(faded, 7200, 8000);
    EXPECT_GT(before, 1000);
    for (size_t from = 8000; from < 12000; from += 800) {
        const double level = rms(faded, from, from + 800);
        EXPECT_LT(level, before) << from;
        before = level;
    }
    EXPECT_LT(before, rms(faded, 7200, 8000) / 4);
    for (size_t i = 11600; i < 12000; ++i) EXPECT_LE(std::abs(faded[i]), 32767 * (12000 - i) / 4000 + 1) << i;
}

TEST(NsfeRuns, StartTrackAndTracksWithoutLength)
{
    // The file's start track is its second; it states no length: 30 s.
    const kit::Result r = run("nsfwave", {"-f", "1000", "song.nsfe"}, {{"song.nsfe", exampleNsfe()}});
    EXPECT_EQ(r.err, "Finished. 00:00\n");
    ASSERT_EQ(r.written.count("song_2.wav"), 1u);
    EXPECT_EQ(r.written.at("song_2.wav").substr(0, 46), wavHeader(30000, 1000));
    // A time given on the command line wins; the track's fade still applies.
    const kit::Result timed = run("nsfwave", {"-f", "8000", "-t", "2", "-n", "1", "-o", "t.wav", "song.nsfe"},
                                  {{"song.nsfe", exampleNsfe()}});
    const std::vector<int16_t> samples = samplesOf(timed.written.at("t.wav"));
    ASSERT_EQ(samples.size(), 16000u);
    for (size_t i = 12000; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0) << i;
}

TEST(NsfeRuns, LogIsTheNsfsLog)
{
    for (const char* sync : {"0", "1"}) {
        const kit::Result fromNsf = run("nsflog", {"-s", sync, "-t", "3", "-n", "1", "song.nsf"}, {{"song.nsf", nsf}});
        const kit::Result fromNsfe =
            run("nsflog", {"-s", sync, "-t", "3", "-n", "1", "song.nsfe"}, {{"song.nsfe", exampleNsfe()}});
        EXPECT_EQ(fromNsfe.err, "Finished. 00:00\n");
        ASSERT_EQ(fromNsfe.written.count("song_1.nsd"), 1u) << sync;
        EXPECT_EQ(fromNsfe.written.at("song_1.nsd"), fromNsf.written.at("song_1.nsd")) << "sync " << sync;
    }
    // Without -n the log is of the file's start track, and nsflog's time stays 30 s.
    const kit::Result start = run("nsflog", {"song.nsfe"}, {{"song.nsfe", exampleNsfe()}});
    EXPECT_EQ(start.written.count("song_2.nsd"), 1u);
}

TEST(NsfeRuns, FilesTheLibraryCannotPlayAreTheWrongFormat)
{
    std::string noEnd = exampleNsfe();
    noEnd.resize(noEnd.size() - 8);
    const kit::Files files = {{"a.nsfe", noEnd}, {"b.nsf", "NSFX" + exampleNsfe().substr(4)}, {"c.nsf", "NSF"}};
    for (const char* program : {"nsfwave", "nsflog"}) {
        for (const char* name : {"a.nsfe", "b.nsf", "c.nsf"}) {
            const kit::Result r = run(program, {name}, files);
            EXPECT_EQ(r.err, std::string("Error: File '") + name + "' is wrong format\n") << program << " " << name;
            EXPECT_TRUE(r.written.empty()) << program << " " << name;
        }
    }
}

}  // namespace
