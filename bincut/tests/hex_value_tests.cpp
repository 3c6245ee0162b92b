/*
 * Checks parseHexValue against a table: separators are skipped, no digits give 0, and nine digits
 * keep the last eight, 123456789 becoming 0x23456789.
 */
#include "hex_value.h"

#include <gtest/gtest.h>

TEST(HexValue, DigitsAnywhereInTheWordCount) {
    struct Row { const char* text; uint32_t value; };
    for (const Row& row : {Row{"1000", 0x1000}, Row{"0x1000", 0x1000}, Row{"10_00", 0x1000}, Row{" \t1f", 0x1F},
                           Row{"aBcD", 0xABCD}, Row{"xyz", 0}, Row{"", 0}, Row{"g1h2", 0x12},
                           Row{"FFFFFFFF", 0xFFFFFFFF}, Row{"123456789", 0x23456789}})
        EXPECT_EQ(parseHexValue(row.text), row.value) << row.text;
}
