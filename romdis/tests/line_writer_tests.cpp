// The bounded line writer behind every listing line.
#include "line_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string written(std::size_t room, const char* format, unsigned a, unsigned b, const char* s) {
    char buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    LineWriter out(buffer, room);
    out.print(format, a, b, s);
    return buffer;
}

TEST(RomdisLineWriter, FormatsLikePrintf) {
    EXPECT_EQ(written(64, "%04X :%02X;%s\n", 0xC0, 0x5, "name"), "00C0 :05;name\n");
    EXPECT_EQ(written(64, "$%04X,%04X\t", 0xABCD, 0x12345, ""), "$ABCD,12345\t");
    EXPECT_EQ(written(64, "%02X%02X|%s", 0xFF, 0x100, nullptr), "FF100|");
}

TEST(RomdisLineWriter, CutsOffAtTheEndOfTheBuffer) {
    EXPECT_EQ(written(8, "%04X :%02X;%s\n", 0xC000, 0xA9, "name"), "C000 :A");
    EXPECT_EQ(written(1, "%04X", 0xC000, 0, ""), "");
    // Appending goes on from where the text ends, within the same room.
    char buffer[10];
    LineWriter out(buffer, sizeof buffer);
    out.print("%04X", 0xBEEFu);
    out.print(" %s", "tail that does not fit");
    EXPECT_EQ(std::string(buffer), "BEEF tail");
}

}  // namespace
