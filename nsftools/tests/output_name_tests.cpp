/*
 * Checks how an output name is made from an input name, an optional given name, a song number and
 * an extension. The helper asks outputNameSize for the room, lets nameOutput fill a buffer of just
 * that size, and the tests compare the resulting text.
 */
#include "output_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string named(const char* input, const char* output, int32_t songNo, const char* extension = ".wav")
{
    // The size is asked for without the song number, so it must leave room for the longest one,
    // the 11 characters of -2147483648.
    std::vector<char> buffer(outputNameSize(input, output));
    nameOutput(buffer.data(), buffer.size(), input, output, songNo, extension);
    return buffer.data();
}

}  // namespace

TEST(OutputName, ReplacesTheExtensionOfTheLastPathPart)
{
    const struct {
        const char* input;
        int32_t songNo;
        const char* expected;
        // clang-format off
    } cases[] = {
        {"song.nsf", 2, "song_2.wav"},       {"music/song", 2, "music/song_2.wav"},
        {"my.dir/song", 2, "my.dir/song_2.wav"}, {"a.b.nsf", 1, "a.b_1.wav"},
        {"c:song", 3, "c:song_3.wav"},       {"x.y\\z", 1, "x.y\\z_1.wav"},
        {"song.", 1, "song_1.wav"},          {".nsf", 1, "_1.wav"},
        {"", 1, "_1.wav"},                   {"dir/", 12, "dir/_12.wav"},
        {"a.nsf", -2147483647 - 1, "a_-2147483648.wav"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(named(c.input, nullptr, c.songNo), c.expected) << c.input;
    EXPECT_EQ(named("song.nsf", nullptr, 1, ".nsd"), "song_1.nsd");
}

TEST(OutputName, GivenNameWinsUnlessEmpty)
{
    EXPECT_EQ(named("song.nsf", "out.wav", 2), "out.wav");
    // Longer than the input, so room measured from the input alone would not do.
    EXPECT_EQ(named("s", "a-much-longer-output-name-than-the-input.wav", 2),
              "a-much-longer-output-name-than-the-input.wav");
    EXPECT_EQ(named("song.nsf", "", 2), "song_2.wav");
}
