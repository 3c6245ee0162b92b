/*
 * Runs hatoi on a table of strings, among them prefixes, suffixes, blanks and text without a hex
 * digit.
 */
#include "hatoi.h"

#include <gtest/gtest.h>

TEST(ZlisterHatoi, EveryHexDigitCountsAndEverythingElseIsPassedOver) {
    struct Row {
        const char* text;
        uint32_t value;
    };
    // Nine digits overflow 32 bits: 123456789 loses its leading 1.
    for (const Row& row : {Row{"8000", 0x8000}, Row{"0x8000", 0x8000}, Row{"$8000", 0x8000}, Row{"8000h", 0x8000},
                           Row{" \t1f", 0x1F}, Row{"aBcD", 0xABCD}, Row{"", 0}, Row{"xyz", 0}, Row{"1 2", 0x12},
                           Row{"-10", 0x10}, Row{"FFFFFFFF", 0xFFFFFFFF}, Row{"123456789", 0x23456789}})
        EXPECT_EQ(hatoi(row.text), row.value) << '"' << row.text << '"';
}
