// NSFe and NSF2 files made from the test songs, read through the exported
// track-information functions, played as their NSF twins, and broken in
// every way the formats allow: a broken file is refused or read within its
// bytes, never crashes and never hangs.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <wavora/tunebox.h>

#include "nsfe_builder.h"

namespace wavora::test {
namespace {

std::string song(const std::string& name)
{
    std::ifstream in(std::string(WAVORA_NSF_DIR) + "/" + name + ".nsf", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A handle on a heap copy of exactly the file's bytes, so that a read past
// its end is caught by the address sanitizer.
struct Opened {
    explicit Opened(const std::string& file) : bytes(new uint8_t[file.size() + 1])
    {
        std::memcpy(bytes.get(), file.data(), file.size());
        handle = TUNEBOX_Load(file.empty() ? nullptr : bytes.get(), static_cast<uint32_t>(file.size()));
    }
    ~Opened() { TUNEBOX_Terminate(handle); }
    std::unique_ptr<uint8_t[]> bytes;
    TUNEBOX_HANDLE handle = nullptr;
};

std::string textOr(const char* text, const char* none = "(none)") { return text ? text : none; }

// The samples of `seconds` of `track`.
std::vector<int16_t> render(TUNEBOX_HANDLE handle, int32_t track, double seconds, int32_t rate = 22050)
{
    TUNEBOX_SetSongNo(handle, track);
    TUNEBOX_SetFrequency(handle, rate);
    TUNEBOX_Reset(handle);
    std::vector<int16_t> out(static_cast<size_t>(seconds * rate));
    for (size_t at = 0; at < out.size(); at += 2048)
        TUNEBOX_Render(handle, out.data() + at, static_cast<int32_t>(std::min<size_t>(2048, out.size() - at)));
    return out;
}

const std::string steady = song("steady_notes");  // five songs

// Every chunk kind an NSFe may hold, around steady_notes.
std::string fullNsfe()
{
    const std::string before = chunk("BANK", std::string("\0\1\2\3\4\5\6\7", 8)) +
                               chunk("RATE", le16(16639) + le16(19997)) + chunk("NSF2", std::string(1, '\0')) +
                               chunk("VRC7", std::string(1, '\0'));
    const std::string after =
        chunk("auth", texts({"Steady game", "Test composer", "2026 the kit", "Ripper"})) +
        chunk("tlbl", texts({"Pulse one", "Pulse two", "Triangle", "Noise"})) + chunk("taut", texts({"Ann", "Bob"})) +
        chunk("time", values32({1000, -1, 0, 2500, 99, 7})) + chunk("fade", values32({500, 200, -5})) +
        chunk("plst", std::string("\4\2\0\7", 4)) + chunk("psfx", std::string("\3\3", 2)) +
        chunk("text", texts({"Made by the tests.\r\nTwo lines."})) +
        chunk("mixe", std::string("\0", 1) + le16(static_cast<uint16_t>(-100))) +
        chunk("regn", std::string("\1\0", 2)) + chunk("xtra", "skipped");
    return nsfeOf(steady, before, after);
}

TEST(Nsfe, EveryChunkReadThroughTheInterface)
{
    Opened file(fullNsfe());
    TUNEBOX_HANDLE h = file.handle;
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(WAVORA_TrackCount(h), 5);
    EXPECT_EQ(WAVORA_StartTrack(h), 1);
    EXPECT_EQ(textOr(WAVORA_FileText(h, WAVORA_GAME_TITLE)), "Steady game");
    EXPECT_EQ(textOr(WAVORA_FileText(h, WAVORA_ARTIST)), "Test composer");
    EXPECT_EQ(textOr(WAVORA_FileText(h, WAVORA_COPYRIGHT)), "2026 the kit");
    EXPECT_EQ(textOr(WAVORA_FileText(h, WAVORA_RIPPER)), "Ripper");
    EXPECT_EQ(textOr(WAVORA_FileText(h, WAVORA_NOTES)), "Made by the tests.\r\nTwo lines.");
    EXPECT_EQ(WAVORA_FileText(h, 5), nullptr);

    const char* titles[] = {"Pulse one", "Pulse two", "Triangle", "Noise", "(none)"};
    const char* authors[] = {"Ann", "Bob", "(none)", "(none)", "(none)"};
    const int32_t lengths[] = {1000, -1, 0, 2500, 99};  // the surplus entry is ignored
    const int32_t fades[] = {500, 200, -1, -1, -1};     // every negative value is unknown
    for (int32_t track = 1; track <= 5; ++track) {
        EXPECT_EQ(textOr(WAVORA_TrackTitle(h, track)), titles[track - 1]) << track;
        EXPECT_EQ(textOr(WAVORA_TrackAuthor(h, track)), authors[track - 1]) << track;
        EXPECT_EQ(WAVORA_TrackLength(h, track), lengths[track - 1]) << track;
        EXPECT_EQ(WAVORA_TrackFade(h, track), fades[track - 1]) << track;
        EXPECT_EQ(WAVORA_TrackIsSoundEffect(h, track), track == 4 ? 1 : 0) << track;
    }
    for (int32_t track : {0, 6, -1}) {
        EXPECT_EQ(WAVORA_TrackTitle(h, track), nullptr);
        EXPECT_EQ(WAVORA_TrackLength(h, track), WAVORA_UNKNOWN);
    }
    // Entry 7 names no track and is left out.
    ASSERT_EQ(WAVORA_PlaylistLength(h), 3);
    EXPECT_EQ(WAVORA_PlaylistTrack(h, 0), 5);
    EXPECT_EQ(WAVORA_PlaylistTrack(h, 1), 3);
    EXPECT_EQ(WAVORA_PlaylistTrack(h, 2), 1);
    EXPECT_EQ(WAVORA_PlaylistTrack(h, 3), WAVORA_UNKNOWN);
    EXPECT_EQ(WAVORA_ExpansionChips(h), 0u);
}

TEST(Nsfe, PlaysAsItsNsf)
{
    // Banks 0-7 at $8000 hold what the linear NSF loads there.
    Opened nsf(steady), nsfe(fullNsfe());
    ASSERT_NE(nsfe.handle, nullptr);
    for (int32_t track : {1, 3, 5}) EXPECT_EQ(render(nsf.handle, track, 1.0), render(nsfe.handle, track, 1.0)) << track;
}

TEST(Nsfe, SmallestFileAndDefaults)
{
    // INFO without the first-song byte, no RATE: the NTSC frame rate, which
    // the NSF's 16639 us stands for.
    std::string info = infoOf(steady).substr(0, 9);
    Opened plain("NSFE" + chunk("INFO", info) + chunk("DATA", programOf(steady)) + chunk("NEND", ""));
    ASSERT_NE(plain.handle, nullptr);
    EXPECT_EQ(WAVORA_StartTrack(plain.handle), 1);
    EXPECT_EQ(WAVORA_FileText(plain.handle, WAVORA_GAME_TITLE), nullptr);
    EXPECT_EQ(WAVORA_TrackTitle(plain.handle, 1), nullptr);
    EXPECT_EQ(WAVORA_TrackLength(plain.handle, 1), WAVORA_UNKNOWN);
    EXPECT_EQ(WAVORA_PlaylistLength(plain.handle), 0);
    Opened nsf(steady);
    EXPECT_EQ(render(nsf.handle, 2, 1.0), render(plain.handle, 2, 1.0));
    // The first song counts from 0 in NSFe; bytes after NEND are ignored.
    info = infoOf(steady);
    info[9] = 3;
    Opened fourth("NSFE" + chunk("INFO", info + "extra") + chunk("DATA", programOf(steady)) + chunk("NEND", "x") +
                  "trailing bytes");
    ASSERT_NE(fourth.handle, nullptr);
    EXPECT_EQ(WAVORA_StartTrack(fourth.handle), 4);
}

// The region byte of the NSD log an NSFe plays with: 0 NTSC, 1 PAL.
int regionOf(const std::string& file)
{
    TUNEBOX_HANDLE h = TUNEBOX_StartNSD(file.data(), static_cast<uint32_t>(file.size()), 1);
    if (!h) return -1;
    TUNEBOX_SetSongNo(h, 1);
    TUNEBOX_SetFrequency(h, 8000);
    TUNEBOX_Reset(h);
    TUNEBOX_Render(h, nullptr, 100);
    static std::string log;
    log.clear();
    TUNEBOX_OutputNSD(h, [](const void* bytes, int count) {
        log.append(static_cast<const char*>(bytes), static_cast<size_t>(count));
        return count;
    });
    TUNEBOX_Terminate(h);
    return log.size() > 13 ? log[13] : -1;
}

TEST(Nsfe, RegionFromInfoAndRegn)
{
    struct Row {
        uint8_t info;  // INFO's region byte
        std::string regn;
        int region;
        // clang-format off
    } rows[] = {
        {0, "", 0},  {1, "", 1},  {3, "", 0},  // a dual tune plays NTSC
        {0, std::string("\2", 1), 1},        // PAL only
        {1, std::string("\1", 1), 0},        // regn wins over INFO
        {0, std::string("\3\1", 2), 1},     // both, PAL preferred
        {0, std::string("\3\2", 2), 0},     // the Dendy preferred but not supported: NTSC
        {0, std::string("\4", 1), 1},        // Dendy only: played as PAL
    };
    // clang-format on
    for (const Row& row : rows) {
        std::string info = infoOf(steady);
        info[6] = static_cast<char>(row.info);
        const std::string regn = row.regn.empty() ? "" : chunk("regn", row.regn);
        EXPECT_EQ(regionOf("NSFE" + chunk("INFO", info) + chunk("DATA", programOf(steady)) + regn + chunk("NEND", "")),
                  row.region)
            << int(row.info) << " " << row.regn.size();
    }
}

TEST(Nsfe, BankChunkTurnsBankingOnEvenEmpty)
{
    // With every bank 0, each window holds the program's first 4 KB, where
    // steady_notes keeps its code: the pulse song plays as in the NSF.
    Opened nsf(steady), banked("NSFE" + chunk("INFO", infoOf(steady)) + chunk("BANK", "") +
                               chunk("DATA", programOf(steady)) + chunk("NEND", ""));
    ASSERT_NE(banked.handle, nullptr);
    EXPECT_EQ(render(nsf.handle, 1, 1.0), render(banked.handle, 1, 1.0));
    // The DMC song's sample at $C000 is bank 0's bytes there, not the sample.
    EXPECT_NE(render(nsf.handle, 5, 1.0), render(banked.handle, 5, 1.0));
}

TEST(Nsf, HeaderTextsAndStartSong)
{
    Opened nsf(steady);
    EXPECT_EQ(WAVORA_TrackCount(nsf.handle), 5);
    EXPECT_EQ(textOr(WAVORA_FileText(nsf.handle, WAVORA_GAME_TITLE)), "Wavora steady notes");
    EXPECT_EQ(textOr(WAVORA_FileText(nsf.handle, WAVORA_ARTIST)), "Wavora tests");
    EXPECT_EQ(textOr(WAVORA_FileText(nsf.handle, WAVORA_COPYRIGHT)), "2026 the kit");
    EXPECT_EQ(WAVORA_FileText(nsf.handle, WAVORA_RIPPER), nullptr);
    EXPECT_EQ(WAVORA_TrackTitle(nsf.handle, 1), nullptr);
    EXPECT_EQ(WAVORA_TrackLength(nsf.handle, 1), WAVORA_UNKNOWN);
    std::string unknown = steady;
    unknown.replace(0x2E, 4, std::string("<?>\0", 4));
    Opened marked(unknown);
    EXPECT_EQ(WAVORA_FileText(marked.handle, WAVORA_ARTIST), nullptr) << "<?> is the format's unknown";
    std::string chips = steady;
    chips[0x7B] = 0x21;
    Opened both(chips);
    EXPECT_EQ(WAVORA_ExpansionChips(both.handle), 0x21u);
}

const std::string kMetadata = chunk("auth", texts({"Game in UTF-8 \xc3\xa9"})) + chunk("tlbl", texts({"One", "Two"})) +
                              chunk("time", values32({3000, 4000})) + chunk("fade", values32({1000})) +
                              chunk("plst", std::string("\1\0", 2)) + chunk("RATE", le16(16639)) + chunk("NEND", "");

TEST(Nsf2, MetadataAfterTheProgram)
{
    Opened nsf2(nsf2Of(steady, 0, kMetadata));
    ASSERT_NE(nsf2.handle, nullptr);
    EXPECT_EQ(textOr(WAVORA_FileText(nsf2.handle, WAVORA_GAME_TITLE)), "Game in UTF-8 \xc3\xa9");
    EXPECT_EQ(textOr(WAVORA_FileText(nsf2.handle, WAVORA_ARTIST)), "Wavora tests")
        << "the header's, where auth has none";
    EXPECT_EQ(textOr(WAVORA_TrackTitle(nsf2.handle, 2)), "Two");
    EXPECT_EQ(WAVORA_TrackLength(nsf2.handle, 1), 3000);
    EXPECT_EQ(WAVORA_TrackFade(nsf2.handle, 1), 1000);
    EXPECT_EQ(WAVORA_TrackFade(nsf2.handle, 2), WAVORA_UNKNOWN);
    EXPECT_EQ(WAVORA_PlaylistLength(nsf2.handle), 2);
    Opened nsf(steady);
    EXPECT_EQ(render(nsf.handle, 1, 0.5), render(nsf2.handle, 1, 0.5));
    // Metadata is also allowed in version 1 files.
    std::string v1 = nsf2Of(steady, 0, kMetadata);
    v1[5] = 1;
    Opened first(v1);
    EXPECT_EQ(WAVORA_TrackLength(first.handle, 2), 4000);
}

TEST(Nsf2, BrokenMetadataIsDroppedUnlessMandatory)
{
    const std::string broken = chunk("tlbl", texts({"One"})) + chunk("ZZZZ", "") + chunk("NEND", "");
    Opened dropped(nsf2Of(steady, 0, broken));
    ASSERT_NE(dropped.handle, nullptr);
    EXPECT_EQ(WAVORA_TrackTitle(dropped.handle, 1), nullptr);
    Opened nsf(steady);
    EXPECT_EQ(render(nsf.handle, 1, 0.3), render(dropped.handle, 1, 0.3));
    Opened mandatory(nsf2Of(steady, 0x80, broken));
    EXPECT_EQ(mandatory.handle, nullptr);
    // INFO, DATA, BANK and NSF2 belong in the header, not in the metadata.
    for (const char* id : {"INFO", "DATA", "BANK", "NSF2"}) {
        Opened misplaced(nsf2Of(steady, 0x80, chunk(id, std::string(10, '\0')) + chunk("NEND", "")));
        EXPECT_EQ(misplaced.handle, nullptr) << id;
    }
    Opened ok(nsf2Of(steady, 0x80, kMetadata));
    EXPECT_NE(ok.handle, nullptr) << "mandatory metadata that is understood";
    // A VRC7 chunk asking for another chip cannot be honoured.
    Opened ym(nsf2Of(steady, 0x80, chunk("VRC7", std::string(1, '\1')) + chunk("NEND", "")));
    EXPECT_EQ(ym.handle, nullptr);
    // A program length past the end of the file leaves the whole rest as program.
    std::string past = steady;
    past[5] = 2;
    past[0x7F] = 0x7F;
    Opened longer(past);
    ASSERT_NE(longer.handle, nullptr);
    EXPECT_EQ(render(nsf.handle, 1, 0.3), render(longer.handle, 1, 0.3));
}

struct Broken {
    const char* name;
    std::string bytes;
    bool plays;  // read as far as it goes and played, or else refused
};

std::vector<Broken> brokenFiles()
{
    const std::string info = chunk("INFO", infoOf(steady)), data = chunk("DATA", programOf(steady)),
                      end = chunk("NEND", "");
    const std::string good = "NSFE" + info + data + end;
    std::string pastEnd = good;
    pastEnd.replace(4, 4, le32(0x7FFFFFF0));
    std::string hugeData = "NSFE" + info + le32(0xFFFFFFFF) + "DATA" + programOf(steady);
    return {
        {"Good", good, true},
        {"TruncatedInChunk", good.substr(0, good.size() - 20), false},
        {"TruncatedInFrame", good.substr(0, 4 + info.size() + 5), false},
        {"LengthPastEnd", pastEnd, false},
        {"HugeLength", hugeData, false},
        {"NoInfo", "NSFE" + data + end, false},
        {"NoData", "NSFE" + info + end, false},
        {"NoEnd", "NSFE" + info + data, false},
        {"DataBeforeInfo", "NSFE" + data + info + end, false},
        {"ShortInfo", "NSFE" + chunk("INFO", infoOf(steady).substr(0, 8)) + data + end, false},
        {"UnknownUpperCase", "NSFE" + info + chunk("ABCD", "x") + data + end, false},
        {"UnknownLowerCase", "NSFE" + info + chunk("abcd", "x") + data + end, true},
        {"DigitFirstIsOptional", "NSFE" + info + chunk("1abc", "x") + data + end, true},
        {"ShortRate", "NSFE" + info + chunk("RATE", "x") + data + end, false},
        {"EmptyNsf2", "NSFE" + info + chunk("NSF2", "") + data + end, false},
        {"Ym2413", "NSFE" + info + chunk("VRC7", "\1") + data + end, false},
        {"EmptyData", "NSFE" + info + chunk("DATA", "") + end, false},
        {"TextWithoutTerminator", "NSFE" + info + data + chunk("tlbl", std::string("One\0Two", 7)) + end, true},
        {"ShortTimeAndOddMix", "NSFE" + info + data + chunk("time", "\1\2\3") + chunk("mixe", "\1\2\3\4") + end, true},
        {"EmptyStrings", "NSFE" + info + data + chunk("auth", "") + chunk("tlbl", "") + chunk("text", "") + end, true},
        {"TagOnly", "NSFE", false},
        {"ShortTag", "NSF", false},
        {"EmptyFile", "", false},
    };
}

TEST(Nsfe, BrokenFilesAreRefusedOrReadWithinTheirBytes)
{
    for (const Broken& broken : brokenFiles()) {
        Opened file(broken.bytes);
        EXPECT_EQ(file.handle != nullptr, broken.plays) << broken.name;
        if (!file.handle) continue;
        for (int32_t track = 0; track <= 6; ++track) {
            textOr(WAVORA_TrackTitle(file.handle, track));
            WAVORA_TrackLength(file.handle, track);
        }
        render(file.handle, 1, 0.1);
    }
    Opened unterminated(brokenFiles()[17].bytes);
    EXPECT_EQ(textOr(WAVORA_TrackTitle(unterminated.handle, 2)), "Two") << "ends with the chunk";
}

// Every prefix of a full file, and files with bytes changed at random: each
// is refused or read and played briefly, within its bytes and in bounded time.
TEST(Nsfe, CutAndScrambledFilesNeverCrash)
{
    const std::string full = fullNsfe();
    for (size_t size = 0; size < full.size(); size += size < 400 ? 1 : 97) {
        Opened file(full.substr(0, size));
        EXPECT_EQ(file.handle, nullptr) << size;
    }
    std::mt19937 random(18);
    for (const std::string& base : {full, nsf2Of(steady, 0x80, kMetadata)}) {
        for (int round = 0; round < 300; ++round) {
            std::string bytes = base;
            for (int flips = 1 + round % 4; flips > 0; --flips) {
                // Mostly the chunk frames and metadata, where the lengths are.
                const size_t at = random() % 2 ? random() % 200 : bytes.size() - 1 - random() % 300;
                bytes[at] = static_cast<char>(random());
            }
            Opened file(bytes);
            if (!file.handle) continue;
            WAVORA_PlaylistTrack(file.handle, 0);
            textOr(WAVORA_FileText(file.handle, WAVORA_NOTES));
            render(file.handle, 1 + round % 5, 0.05, 8000);
        }
    }
}

TEST(Tracks, FadeFallsToSilenceAndStays)
{
    Opened nsf(steady);
    const std::vector<int16_t> plain = render(nsf.handle, 1, 2.0, 8000);
    WAVORA_SetFade(nsf.handle, 500, 1000);
    const std::vector<int16_t> faded = render(nsf.handle, 1, 2.0, 8000);
    for (size_t i = 0; i < 4000; ++i) ASSERT_EQ(faded[i], plain[i]) << i;
    for (size_t i = 4000; i < 12000; ++i) {
        const int64_t left = 12000 - static_cast<int64_t>(i);
        ASSERT_EQ(faded[i], static_cast<int16_t>(plain[i] * left / 8000)) << i;
    }
    for (size_t i = 12000; i < faded.size(); ++i) ASSERT_EQ(faded[i], 0) << i;
    WAVORA_SetFade(nsf.handle, -1, 0);
    EXPECT_EQ(render(nsf.handle, 1, 2.0, 8000), plain) << "fade turned off";
}

TEST(Tracks, NullHandlesAreHarmless)
{
    EXPECT_EQ(WAVORA_TrackCount(nullptr), 0);
    EXPECT_EQ(WAVORA_StartTrack(nullptr), 1);
    EXPECT_EQ(WAVORA_FileText(nullptr, 0), nullptr);
    EXPECT_EQ(WAVORA_TrackTitle(nullptr, 1), nullptr);
    EXPECT_EQ(WAVORA_TrackAuthor(nullptr, 1), nullptr);
    EXPECT_EQ(WAVORA_TrackLength(nullptr, 1), WAVORA_UNKNOWN);
    EXPECT_EQ(WAVORA_TrackFade(nullptr, 1), WAVORA_UNKNOWN);
    EXPECT_EQ(WAVORA_TrackIsSoundEffect(nullptr, 1), 0);
    EXPECT_EQ(WAVORA_PlaylistLength(nullptr), 0);
    EXPECT_EQ(WAVORA_PlaylistTrack(nullptr, 0), WAVORA_UNKNOWN);
    EXPECT_EQ(WAVORA_ExpansionChips(nullptr), 0u);
    WAVORA_SetFade(nullptr, 0, 0);
}

}  // namespace
}  // namespace wavora::test
