/*
 * Checks readDecimal on a table of texts within the 32-bit range, then just past and far past both
 * ends.
 */
#include "decimal_value.h"

#include <gtest/gtest.h>

TEST(ReadDecimal, LikeTheStandardConversionWithinRange)
{
    const struct {
        const char* text;
        int32_t value;
        // clang-format off
    } cases[] = {
        {"0", 0},          {"44100", 44100},   {"-5", -5},     {"+7", 7},       {"  \t\n12", 12},
        {"12abc", 12},     {"1 2", 1},         {"", 0},        {"abc", 0},      {"-", 0},
        {"+-3", 0},        {"- 3", 0},         {"0x10", 0},    {"007", 7},      {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(readDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(ReadDecimal, HoldsValuesBeyondTheRangeAtItsEnds)
{
    // One past each end is the nearest value that must be clamped; the long runs of nines would
    // overflow even 64 bits if the magnitude kept growing.
    EXPECT_EQ(readDecimal("2147483648"), INT32_MAX);
    EXPECT_EQ(readDecimal("-2147483649"), INT32_MIN);
    EXPECT_EQ(readDecimal("99999999999999999999999999999999"), INT32_MAX);
    EXPECT_EQ(readDecimal("-99999999999999999999999999999999x"), INT32_MIN);
}
