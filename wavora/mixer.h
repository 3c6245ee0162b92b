// Mixing: each sound source owns an output line with a fixed gain and only
// tells it its new level when the level changes; the mixer turns the sum of
// all lines into filtered 16-bit samples. Levels are in units of the NES
// chip's own output (about 0..1); a gain of 1 keeps that scale.
//
// A source that makes one value per internal sample (an FM chip, say) sets
// its line at each of its own sample times; the band-limited steps then
// resample it to the output rate. A sampled line does the same more
// cheaply where the output rate allows (sampled_line.h).
#pragma once

#include <cstdint>
#include <deque>

#include "band_limited_synth.h"
#include "clock.h"
#include "filtered_line.h"
#include "output_filter.h"
#include "sampled_line.h"

namespace wavora {

class OutputLine {
public:
    OutputLine(BandLimitedSynth& synth, float gain) : synth_(synth), gain_(gain) {}
    void set(Cycle time, float level)
    {
        if (level == level_) return;
        synth_.addStep(time, (level - level_) * gain_);
        level_ = level;
    }
    float level() const { return level_; }
    void silence() { level_ = 0; }

private:
    BandLimitedSynth& synth_;
    float gain_;
    float level_ = 0;
};

class Mixer {
public:
    // Lines live as long as the mixer.
    OutputLine& addLine(float gain);
    // A line whose level passes a first-order low-pass at `cutoffHz` first.
    OutputLine& addFilteredLine(float gain, double cutoffHz);
    // A line for a source that makes a level every `period` CPU cycles (16
    // fraction bits); see sampled_line.h.
    SampledLine& addSampledLine(float gain, uint32_t period) { return sampled_.add(synth_, gain, period); }
    // Empties the output and sets every line to level 0 at time 0.
    void configure(uint32_t cpuHz, int32_t rate);
    // Whole CPU cycles per output sample (at least 1), as configured.
    uint32_t cyclesPerSample() const { return cyclesPerSample_; }
    // The first CPU cycle whose steps no longer reach the next `count` samples.
    Cycle cycleAfterSamples(int count) const { return synth_.cycleAfterSamples(count); }
    // The next `count` samples (at most BandLimitedSynth::kMaxSamples); null discards.
    void takeSamples(int16_t* out, int count);

private:
    BandLimitedSynth synth_;
    std::deque<OutputLine> lines_;
    FilteredSignals filtered_;
    OutputFilter filter_;
    SampledLines sampled_;
    uint32_t cyclesPerSample_ = 1;
};

}  // namespace wavora
