// Helpers for the chip song tests: the stretches of a test song named by
// its schedule (the songs play notes in blocks of frames), and measures of
// a stretch that the shared sound analysis does not give.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "output_filter.h"
#include "sound_analysis.h"

namespace wavora::test {

constexpr int kChipRate = 44100;
// The chip test songs' play period: 16639 microseconds a frame.
constexpr double kFrameSeconds = 0.016639;

struct Stretch {
    size_t first;
    size_t count;
};

// From play call `from` to play call `to` (call k falls k frames in).
inline Stretch framesOf(double from, double to, int rate = kChipRate)
{
    const size_t first = size_t(from * kFrameSeconds * rate);
    return {first, size_t(to * kFrameSeconds * rate) - first};
}

// The steady notes of the chip songs: note k plays from call 1 + 90 k for
// 60 frames, then 30 frames of silence.
inline double noteStart(int k) { return 1 + 90.0 * k; }
inline Stretch noteBody(int k) { return framesOf(noteStart(k) + 10, noteStart(k) + 50); }
inline Stretch noteGap(int k) { return framesOf(noteStart(k) + 65, noteStart(k) + 88); }

inline Samples renderChipSong(const std::string& name, double seconds, int rate = kChipRate)
{
    return renderSong(testSong(name), 1, rate, seconds);
}

// The sound as heard, through a gentle low-pass: a Namco channel steps only
// at its update rate (15 kHz with eight active), and the jitter of those
// steps would make some periods look doubled. Pitch and levels are taken
// from this.
inline Samples heard(const Samples& s)
{
    Samples out(s.size());
    double a = 0, b = 0, c = 0;
    const double k = 1 - std::exp(-2 * M_PI * 3000.0 / kChipRate);
    for (size_t i = 0; i < s.size(); ++i) {
        a += (s[i] - a) * k;
        b += (a - b) * k;
        c += (b - c) * k;
        out[i] = int16_t(std::lround(c));
    }
    return out;
}

// Level (root mean square about the mean) of a stretch, in 1/32768.
inline double levelOf(const Samples& s, Stretch w)
{
    double mean = 0, sum = 0;
    const size_t end = std::min(s.size(), w.first + w.count);
    if (w.first >= end) return 0;
    for (size_t i = w.first; i < end; ++i) mean += s[i];
    mean /= double(end - w.first);
    for (size_t i = w.first; i < end; ++i) sum += (s[i] - mean) * (s[i] - mean);
    return std::sqrt(sum / double(end - w.first));
}

// Amplitude of the component at `hz` in a stretch (one Fourier bin).
inline double toneLevel(const Samples& s, Stretch w, double hz, int rate = kChipRate)
{
    double re = 0, im = 0;
    for (size_t i = 0; i < w.count && w.first + i < s.size(); ++i) {
        const double phase = 2 * M_PI * hz * double(i) / rate;
        re += s[w.first + i] * std::cos(phase);
        im += s[w.first + i] * std::sin(phase);
    }
    return w.count ? 2 * std::hypot(re, im) / double(w.count) : 0;
}

// What the output filter (a first-order high-pass) does to a tone of `hz`,
// so that tones of different pitch can be compared.
inline double filterGain(double hz)
{
    const double x = hz / OutputFilter::kHighPassHz;
    return x / std::hypot(1.0, x);
}

// Pitch of a stretch; 0 when the stretch (and the longest period looked
// for beyond it) does not lie within the samples.
inline double pitchOf(const Samples& s, Stretch w, int rate = kChipRate)
{
    if (w.first + w.count + size_t(rate / 40) + 2 > s.size()) return 0;
    return pitchHz(s, rate, w.first, w.count);
}

inline double decibels(double ratio) { return 20 * std::log10(ratio); }

}  // namespace wavora::test
