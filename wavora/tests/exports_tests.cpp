// The shared library's exported functions, called as the programs call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tunebox.h"

namespace {

std::string minimalNsf()
{
    std::string image(128, '\0');
    image.replace(0, 5, "NESM\x1a", 5);
    image[5] = 1;
    image[6] = 1;
    image[7] = 1;
    image += std::string(16, '\x60');  // RTS at $8000 for init and play
    image[8] = 0x00; image[9] = 0x80;
    image[10] = 0x00; image[11] = (char)0x80;
    image[12] = 0x00; image[13] = (char)0x80;
    return image;
}

TEST(Exports, RefusesWhatIsNotAnNsf)
{
    EXPECT_EQ(TUNEBOX_Load("NESM", 4), nullptr);
    std::string junk(200, 'x');
    EXPECT_EQ(TUNEBOX_Load(junk.data(), junk.size()), nullptr);
}

TEST(Exports, RendersTheRequestedSampleCount)
{
    std::string image = minimalNsf();
    TUNEBOX_HANDLE song = TUNEBOX_Load(image.data(), image.size());
    ASSERT_NE(song, nullptr);
    TUNEBOX_SetSongNo(song, 1);
    TUNEBOX_SetFrequency(song, 44100);
    TUNEBOX_Reset(song);
    std::vector<int16_t> samples(2048, 12345);
    TUNEBOX_Render(song, samples.data(), 2048);
    TUNEBOX_Render(song, nullptr, 2048);
    for (int16_t s : samples) EXPECT_EQ(s, 0);
    TUNEBOX_Terminate(song);
}

}  // namespace
