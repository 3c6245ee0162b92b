// The shared library's exported functions, called as the programs call them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wavora/tunebox.h>

namespace {

// Reads the file in binary mode, so no byte is translated. A file that cannot be opened gives an
// empty string, which shows up later as a failed load.
std::string song(const std::string& name)
{
    std::ifstream in(std::string(WAVORA_NSF_DIR) + "/" + name + ".nsf", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Exports, RefusesWhatCannotBePlayed)
{
    EXPECT_EQ(TUNEBOX_Load(nullptr, 0), nullptr);
    EXPECT_EQ(TUNEBOX_Load("NESM", 4), nullptr);
    std::string junk(200, 'x');
    EXPECT_EQ(TUNEBOX_Load(junk.data(), junk.size()), nullptr);
    // The program starts at byte 128, so this keeps a whole header with nothing to play after it.
    std::string headerOnly = song("steady_notes").substr(0, 128);
    EXPECT_EQ(TUNEBOX_Load(headerOnly.data(), headerOnly.size()), nullptr) << "no program";
    EXPECT_EQ(TUNEBOX_StartNSD(headerOnly.data(), headerOnly.size(), 1), nullptr);
    std::string tooShort = song("steady_notes").substr(0, 100);
    EXPECT_EQ(TUNEBOX_StartNSD(tooShort.data(), tooShort.size(), 0), nullptr);
}

TEST(Exports, RendersExactlyTheSamplesAskedFor)
{
    const std::string image = song("steady_notes");
    TUNEBOX_HANDLE handle = TUNEBOX_Load(image.data(), image.size());
    ASSERT_NE(handle, nullptr);
    TUNEBOX_SetSongNo(handle, 1);
    TUNEBOX_SetFrequency(handle, 44100);
    TUNEBOX_Reset(handle);
    // One element more than is rendered: the last keeps 12345 only if Render stops at its count.
    std::vector<int16_t> samples(2049, 12345);
    TUNEBOX_Render(handle, samples.data(), 2048);
    EXPECT_EQ(samples[2048], 12345) << "wrote past the count";
    int sounding = 0;
    for (int i = 0; i < 2048; ++i) sounding += samples[i] != 0;
    EXPECT_GT(sounding, 1000);
    // A null buffer and a count of one have no result to compare; the calls only have to return.
    TUNEBOX_Render(handle, nullptr, 2048);
    TUNEBOX_Render(handle, samples.data(), 1);
    TUNEBOX_Terminate(handle);
}

TEST(Exports, ResetStartsTheSongAgain)
{
    const std::string image = song("little_song");
    TUNEBOX_HANDLE handle = TUNEBOX_Load(image.data(), image.size());
    ASSERT_NE(handle, nullptr);
    TUNEBOX_SetSongNo(handle, 1);
    TUNEBOX_SetFrequency(handle, 22050);
    std::vector<int16_t> first(2048), again(2048);
    TUNEBOX_Reset(handle);
    TUNEBOX_Render(handle, first.data(), 2048);
    // Moves the song on by another 2048 samples, so that the Reset below has something to undo.
    // What this call leaves in `again` is overwritten before the comparison.
    TUNEBOX_Render(handle, again.data(), 2048);
    TUNEBOX_Reset(handle);
    TUNEBOX_Render(handle, again.data(), 2048);
    EXPECT_EQ(first, again);
    TUNEBOX_Terminate(handle);
}

// Shared with the tests because the write function gets only bytes and a count, with no pointer to
// state of its own. A test clears it before it collects.
std::vector<uint8_t> collected;
int calls = 0;
int collect(const void* bytes, int count)
{
    ++calls;
    const auto* b = static_cast<const uint8_t*>(bytes);
    collected.insert(collected.end(), b, b + count);
    return count;
}

TEST(Exports, OutputNsdDeliversTheWholeLogThroughTheWriteFunction)
{
    const std::string image = song("little_song");
    for (int32_t sync : {0, 1}) {
        TUNEBOX_HANDLE handle = TUNEBOX_StartNSD(image.data(), image.size(), sync);
        ASSERT_NE(handle, nullptr);
        TUNEBOX_SetSongNo(handle, 1);
        TUNEBOX_SetFrequency(handle, 48000);
        TUNEBOX_Reset(handle);
        // 100 x 2048 samples at 48000 Hz is about 4.3 seconds of song. The buffer may be null
        // here, since only the log is wanted.
        for (int i = 0; i < 100; ++i) TUNEBOX_Render(handle, nullptr, 2048);
        collected.clear();
        calls = 0;
        TUNEBOX_OutputNSD(handle, collect);
        TUNEBOX_Terminate(handle);
        // The header takes 32 bytes, so a longer log holds writes too. The assertion also guards
        // the fixed indexes below.
        ASSERT_GT(collected.size(), 32u);
        EXPECT_GE(calls, 1);
        EXPECT_EQ(std::string(collected.begin(), collected.begin() + 4), std::string("NSD\x1a"));
        EXPECT_EQ(collected[8], sync);
        // The write count is the little-endian 32-bit field at offset 24, after the clock at 16
        // and the play period at 20.
        const uint32_t writes = collected[24] | collected[25] << 8 | collected[26] << 16 | collected[27] << 24;
        EXPECT_GT(writes, 200u) << "sync " << sync;
    }
}

TEST(Exports, NullHandlesAndNullWritersAreHarmless)
{
    TUNEBOX_SetSongNo(nullptr, 1);
    TUNEBOX_SetFrequency(nullptr, 44100);
    TUNEBOX_Reset(nullptr);
    TUNEBOX_Render(nullptr, nullptr, 2048);
    TUNEBOX_OutputNSD(nullptr, collect);
    TUNEBOX_Terminate(nullptr);
    const std::string image = song("steady_notes");
    TUNEBOX_HANDLE handle = TUNEBOX_Load(image.data(), image.size());
    TUNEBOX_OutputNSD(handle, nullptr);
    // Drops what an earlier test collected, so that empty really means nothing was delivered.
    collected.clear();
    TUNEBOX_OutputNSD(handle, collect);  // a handle without a log delivers nothing
    EXPECT_TRUE(collected.empty());
    TUNEBOX_Terminate(handle);
}

}  // namespace
