// The closing line that tells how long the playing took.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

// Milliseconds since it was made, on a clock that never goes back.
class Stopwatch {
public:
    uint64_t milliseconds() const;

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// "Finished. mm:ss" in whole seconds, truncated; minutes grow past two digits.
void printFinished(std::FILE* to, uint64_t milliseconds);
