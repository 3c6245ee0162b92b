/*
 * Checks the text printFinished writes by sending it to a temporary file and comparing what is
 * read back.
 */
#include "elapsed_time.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string finishedLine(uint64_t milliseconds)
{
    std::FILE* f = std::tmpfile();
    printFinished(f, milliseconds);
    std::string line(64, '\0');
    // The stream was just written, so it must be repositioned before reading; this also flushes
    // the line.
    std::rewind(f);
    // Cuts the 64-byte buffer to the bytes read, or its zeros would spoil the comparison.
    line.resize(std::fread(line.data(), 1, line.size(), f));
    std::fclose(f);
    return line;
}

}  // namespace

TEST(PrintFinished, WholeSecondsAsMinutesAndSeconds)
{
    const struct {
        uint64_t milliseconds;
        const char* line;
        // clang-format off
    } cases[] = {
        {0, "Finished. 00:00\n"},       {999, "Finished. 00:00\n"},      {1000, "Finished. 00:01\n"},
        {59999, "Finished. 00:59\n"},   {61500, "Finished. 01:01\n"},    {5999999, "Finished. 99:59\n"},
        {6000000, "Finished. 100:00\n"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(finishedLine(c.milliseconds), c.line) << c.milliseconds;
}
