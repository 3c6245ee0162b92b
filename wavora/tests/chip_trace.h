// Helpers for the chip tests: run a chip core for a stretch of CPU cycles
// and look at its output the way a listener would (pitch, sounding or not).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace wavora::test {

constexpr double ntscCpuHz = 1789772.7;

// Runs `chip` for `cycles` CPU cycles and returns its output after every
// `every` cycles.
template <class Chip, class Output>
std::vector<int32_t> trace(Chip& chip, uint64_t cycles, uint32_t every, Output output)
{
    std::vector<int32_t> out;
    out.reserve(cycles / every + 1);
    uint32_t toSample = every;
    for (uint64_t done = 0; done < cycles;) {
        const uint32_t n = std::min({chip.untilChange(), toSample, uint32_t(cycles - done)});
        chip.advance(n);
        done += n;
        toSample -= n;
        if (toSample == 0) {
            out.push_back(output(chip));
            toSample = every;
        }
    }
    return out;
}

template <class Chip>
std::vector<int32_t> trace(Chip& chip, uint64_t cycles, uint32_t every = 1)
{
    return trace(chip, cycles, every, [](const Chip& c) { return c.output(); });
}

// Frequency in Hz of a trace taken every `every` CPU cycles, from the times
// of its upward crossings of the midpoint between its extremes.
inline double frequency(const std::vector<int32_t>& t, uint32_t every, double cpuHz = ntscCpuHz)
{
    if (t.empty()) return 0;
    const auto [lo, hi] = std::minmax_element(t.begin(), t.end());
    const double mid = (double(*lo) + double(*hi)) / 2;
    long first = -1, last = -1, count = 0;
    for (size_t i = 1; i < t.size(); ++i)
        if (t[i - 1] <= mid && t[i] > mid) {
            if (first < 0)
                first = long(i);
            else
                ++count;
            last = long(i);
        }
    if (count == 0) return 0;
    return cpuHz / every * count / double(last - first);
}

inline int32_t peakToPeak(const std::vector<int32_t>& t, size_t from = 0, size_t to = SIZE_MAX)
{
    to = std::min(to, t.size());
    if (from >= to) return 0;
    const auto [lo, hi] = std::minmax_element(t.begin() + long(from), t.begin() + long(to));
    return *hi - *lo;
}

}  // namespace wavora::test
