// The channel controls through the exported functions: a channel per sound
// chip, muted, turned down and panned, in mono and stereo renders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wavora/tunebox.h>

namespace {

// Plays short songs through the exported functions and compares whole sample buffers, so each
// channel control is judged by what can be heard. A Handle keeps a song's bytes beside the player
// loaded from them. The mono and stereo helpers pick the track, set 8000 Hz and reset before
// rendering, so a control set beforehand takes effect and two renders of one handle line up from
// sample 0. Rendering directly, without that reset, shows what a control leaves unchanged.
std::string song(const std::string& name)
{
    std::ifstream in(std::string(WAVORA_NSF_DIR) + "/" + name + ".nsf", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Handle {
    explicit Handle(const std::string& file)
        : bytes(file), h(TUNEBOX_Load(bytes.data(), static_cast<uint32_t>(bytes.size())))
    {
    }
    ~Handle() { TUNEBOX_Terminate(h); }
    // Must stay declared before h: members are initialized in declaration order, and loading h
    // reads these bytes.
    std::string bytes;
    TUNEBOX_HANDLE h;
};

std::vector<int16_t> mono(TUNEBOX_HANDLE h, int32_t track, int frames = 8000)
{
    TUNEBOX_SetSongNo(h, track);
    TUNEBOX_SetFrequency(h, 8000);
    TUNEBOX_Reset(h);
    std::vector<int16_t> out(static_cast<size_t>(frames));
    // Blocks of at most 2048 frames; 8000 frames make three full blocks and a last one of 1856.
    for (int at = 0; at < frames; at += 2048) TUNEBOX_Render(h, out.data() + at, std::min(2048, frames - at));
    return out;
}

// Left and right of a stereo render.
std::pair<std::vector<int16_t>, std::vector<int16_t>> stereo(TUNEBOX_HANDLE h, int32_t track, int frames = 8000)
{
    TUNEBOX_SetSongNo(h, track);
    TUNEBOX_SetFrequency(h, 8000);
    TUNEBOX_Reset(h);
    std::vector<int16_t> both(2 * static_cast<size_t>(frames));
    // The count is in frames but the buffer holds two samples per frame, so the block at frame
    // 2048 starts at element 4096.
    for (int at = 0; at < frames; at += 2048) WAVORA_RenderStereo(h, both.data() + 2 * at, std::min(2048, frames - at));
    std::vector<int16_t> left, right;
    for (size_t i = 0; i < both.size(); i += 2) {
        left.push_back(both[i]);
        right.push_back(both[i + 1]);
    }
    return {left, right};
}

bool silent(const std::vector<int16_t>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; });
}

TEST(Channels, OnePerChipInOrder)
{
    std::string every = song("full_volume");
    // Byte $7B of an NSF header holds the expansion chip bits; $3F sets all six, which with the
    // NES itself makes seven channels.
    every[0x7B] = 0x3F;
    Handle all(every);
    ASSERT_EQ(WAVORA_ChannelCount(all.h), 7);
    const char* names[] = {"NES", "VRC6", "VRC7", "FDS", "MMC5", "Namco 163", "Sunsoft 5B"};
    for (int32_t c = 0; c < 7; ++c) EXPECT_STREQ(WAVORA_ChannelName(all.h, c), names[c]);
    EXPECT_EQ(WAVORA_ChannelName(all.h, 7), nullptr);
    EXPECT_EQ(WAVORA_ChannelName(all.h, -1), nullptr);
    Handle nes(song("steady_notes"));
    EXPECT_EQ(WAVORA_ChannelCount(nes.h), 1);
    EXPECT_EQ(WAVORA_ChannelCount(nullptr), 0);
}

TEST(Channels, MuteAndVolumeAtTheNextReset)
{
    Handle a(song("steady_notes"));
    const std::vector<int16_t> plain = mono(a.h, 1);
    ASSERT_FALSE(silent(plain));
    WAVORA_SetChannelVolume(a.h, 0, 0.5f);
    const std::vector<int16_t> half = mono(a.h, 1);
    // Half of an odd sample falls between two integers, so 101 may come out as 50 or 51.
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_NEAR(half[i], plain[i] / 2.0, 1.0) << i;
    WAVORA_SetChannelMute(a.h, 0, 1);
    EXPECT_TRUE(silent(mono(a.h, 1)));
    WAVORA_SetChannelMute(a.h, 0, 0);
    WAVORA_SetChannelVolume(a.h, 0, 1.0f);
    EXPECT_EQ(mono(a.h, 1), plain);

    // Without a reset the song plays on as it was set.
    Handle b(song("steady_notes"));
    // Rendered to bring the player to frame 4000, where the second half of plain begins.
    const std::vector<int16_t> first = mono(b.h, 1, 4000);
    WAVORA_SetChannelMute(b.h, 0, 1);
    std::vector<int16_t> rest(4000);
    TUNEBOX_Render(b.h, rest.data(), 2048);
    TUNEBOX_Render(b.h, rest.data() + 2048, 4000 - 2048);
    EXPECT_EQ(rest, std::vector<int16_t>(plain.begin() + 4000, plain.end()));
}

TEST(Channels, MutingOneChipLeavesTheOthers)
{
    // Song 1 of full_volume with VRC6 and 5B: every chip sounds; with the
    // 5B muted, it is the song with the 5B's bit cleared but for the gain.
    std::string two = song("full_volume");
    // Bits 0 and 5 leave three channels, numbered without gaps: NES 0, VRC6 1 and 5B 2, not the
    // 5B's 6 of the full set.
    two[0x7B] = 0x21;
    Handle h(two);
    const std::vector<int16_t> both = mono(h.h, 1);
    WAVORA_SetChannelMute(h.h, 0, 1);
    WAVORA_SetChannelMute(h.h, 1, 1);
    const std::vector<int16_t> fiveB = mono(h.h, 1);
    EXPECT_FALSE(silent(fiveB));
    EXPECT_NE(fiveB, both);
    WAVORA_SetChannelMute(h.h, 2, 1);
    EXPECT_TRUE(silent(mono(h.h, 1)));
}

TEST(Channels, StereoSidesFollowThePan)
{
    Handle h(song("steady_notes"));
    const std::vector<int16_t> plain = mono(h.h, 1);
    auto [left, right] = stereo(h.h, 1);
    EXPECT_EQ(left, plain) << "no pan: the mono mix on both sides";
    EXPECT_EQ(right, plain);
    WAVORA_SetChannelPan(h.h, 0, -1.0f);
    std::tie(left, right) = stereo(h.h, 1);
    EXPECT_EQ(left, plain);
    EXPECT_TRUE(silent(right));
    // Pan lowers only the side it moves away from: at 0.5 the left keeps 1 - 0.5 of its level, and
    // at -1 the right kept nothing.
    WAVORA_SetChannelPan(h.h, 0, 0.5f);
    std::tie(left, right) = stereo(h.h, 1);
    EXPECT_EQ(right, plain);
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_NEAR(left[i], plain[i] / 2.0, 1.0) << i;
    EXPECT_EQ(mono(h.h, 1), plain) << "the mono mix takes no pan";
}

TEST(Channels, OutOfRangeAndNullAreHarmless)
{
    Handle h(song("steady_notes"));
    // This song has one channel, so 5, -1 and 1 all miss it; the NaN and infinity below go to the
    // valid channel 0, which must still sound.
    WAVORA_SetChannelMute(h.h, 5, 1);
    WAVORA_SetChannelVolume(h.h, -1, 0.0f);
    WAVORA_SetChannelPan(h.h, 1, 1.0f);
    WAVORA_SetChannelVolume(h.h, 0, std::nanf(""));
    WAVORA_SetChannelPan(h.h, 0, INFINITY);
    EXPECT_FALSE(silent(mono(h.h, 1)));
    WAVORA_SetChannelMute(nullptr, 0, 1);
    WAVORA_RenderStereo(nullptr, nullptr, 100);
    WAVORA_RenderStereo(h.h, nullptr, 100000);
}

TEST(Channels, TheLogStillRecordsWithControls)
{
    const std::string file = song("steady_notes");
    TUNEBOX_HANDLE h = TUNEBOX_StartNSD(file.data(), static_cast<uint32_t>(file.size()), 1);
    WAVORA_SetChannelMute(h, 0, 1);
    TUNEBOX_SetSongNo(h, 1);
    TUNEBOX_SetFrequency(h, 48000);
    TUNEBOX_Reset(h);
    // Runs the song with no output buffer for 30 * 2048 = 61440 frames, 1.28 seconds at 48000 Hz.
    for (int i = 0; i < 30; ++i) TUNEBOX_Render(h, nullptr, 2048);
    // Static so that the callback can reach it without a capture, as only a captureless lambda
    // converts to a plain function pointer; it is cleared separately because a static keeps its
    // value if the test runs again.
    static size_t logged;
    logged = 0;
    TUNEBOX_OutputNSD(h, [](const void*, int count) {
        logged += static_cast<size_t>(count);
        return count;
    });
    TUNEBOX_Terminate(h);
    EXPECT_GT(logged, 40u);
}

}  // namespace
