/*
 * Checks wavHeader byte for byte against text built from kit::le16 and kit::le32, once for an
 * ordinary length and once at the size limit.
 */
#include "wav_header.h"

#include <gtest/gtest.h>

#include "kit_harness.h"

TEST(WavHeader, SizesRateAndFormat)
{
    const WavHeader h = wavHeader(1323000, 44100);
    const std::string expected = "RIFF" + kit::le32(2646038) + "WAVE" + "fmt " + kit::le32(18) + kit::le16(1) +
                                 kit::le16(1) + kit::le32(44100) + kit::le32(88200) + kit::le16(2) + kit::le16(16) +
                                 kit::le16(0) + "data" + kit::le32(2646000);
    EXPECT_EQ(std::string(h.begin(), h.end()), expected);
}

// At wavMaxSamples, 2147483628, the data size is 0xFFFFFFD8, and adding 38 gives 0xFFFFFFFE
// without wrapping.
TEST(WavHeader, LargestSizeStillFits)
{
    const WavHeader h = wavHeader(wavMaxSamples, 192000);
    EXPECT_EQ(std::string(h.begin() + 4, h.begin() + 8), kit::le32(0xFFFFFFFE));
    EXPECT_EQ(std::string(h.begin() + 42, h.end()), kit::le32(0xFFFFFFD8));
}
