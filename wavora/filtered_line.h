// Lines whose level passes a first-order low-pass before the mix (a chip's
// own output filter). Their steps go into a band-limited signal of their
// own, and the filter runs on that signal at the output rate: within the
// audio band that is the same as filtering before the synthesis, and it
// costs a multiply-add per output sample instead of work per CPU tick.
#pragma once

#include <cstdint>
#include <deque>

#include "band_limited_synth.h"

namespace wavora {

class FilteredSignal {
public:
    explicit FilteredSignal(double cutoffHz) : cutoffHz_(cutoffHz) {}
    FilteredSignal(const FilteredSignal&) = delete;
    FilteredSignal& operator=(const FilteredSignal&) = delete;

    BandLimitedSynth& synth() { return synth_; }
    // Sets the clocks, empties the signal and settles the filter at rest.
    void configure(uint32_t cpuHz, int32_t rate);
    // Writes `deltas` plus the filtered level differences of the next
    // `count` samples (at most BandLimitedSynth::kMaxSamples) to `out`
    // (which may be `deltas`), and drops those samples.
    void addTo(const float* deltas, float* out, int count);

private:
    double cutoffHz_;
    BandLimitedSynth synth_;
    float decay_ = 0, rise_ = 0, lag_ = 0;  // the filter's k, b0, b1 (see configure)
    float delta_ = 0;                       // the filtered difference of the last sample
    float lastInput_ = 0;                   // and the difference it was given
};

// The mixer's filtered signals and their sum with its other lines.
class FilteredSignals {
public:
    // Signals live as long as their owner.
    BandLimitedSynth& add(double cutoffHz) { return signals_.emplace_back(cutoffHz).synth(); }
    void configure(uint32_t cpuHz, int32_t rate);
    // Adds every filtered signal's level differences of the next `count`
    // samples to `deltas`; the signals drop those samples.
    void addTo(float* deltas, int count);

private:
    std::deque<FilteredSignal> signals_;
};

}  // namespace wavora
