/*
 * Measures elapsed time in whole milliseconds and prints it as minutes and seconds: 61500 ms is 61
 * seconds, shown as 01:01.
 */
#include "elapsed_time.h"

uint64_t Stopwatch::milliseconds() const
{
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void printFinished(std::FILE* to, uint64_t milliseconds)
{
    const unsigned long long seconds = milliseconds / 1000;
    std::fprintf(to, "Finished. %02llu:%02llu\n", seconds / 60, seconds % 60);
}
