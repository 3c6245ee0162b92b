#include "filtered_line.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wavora {

namespace {

// Below this a filtered difference is taken as 0, so that a decaying filter
// never reaches the denormal floats the CPU is slow at.
constexpr float kSettled = 1e-20f;

}  // namespace

// A first-order section y[n] = k y[n-1] + b0 x[n] + b1 x[n-1]: the analog
// pole sampled, k = e^(-T / RC), and the zero placed so that the level is
// the analog filter's at 0.3 of the rate, where b0 + b1 = 1 - k (unit gain
// at DC) fixes the pair. That keeps the level within 0.1 dB of the analog
// filter up to 15 kHz at 44100 Hz and above, and within 1 dB up to 0.45 of
// any rate; the timing runs ahead of it by less than half a sample.
void FilteredSignal::configure(uint32_t cpuHz, int32_t rate)
{
    synth_.configure(cpuHz, rate);
    const double pi = std::acos(-1.0);
    const double x = 2 * pi * cutoffHz_ / rate;  // T / RC
    const double k = std::exp(-x), sum = 1 - k;
    const double w = 2 * pi * 0.3, c = std::cos(w);
    // |b0 + b1 e^-jw|^2 = sum^2 - 2 b0 b1 (1 - c) must equal the analog
    // level squared times |1 - k e^-jw|^2.
    const double level = (1 + k * k - 2 * k * c) / (1 + (w / x) * (w / x));
    const double product = (sum * sum - level) / (2 * (1 - c));
    const double b1 = (sum - std::sqrt(sum * sum - 4 * product)) / 2;
    decay_ = static_cast<float>(k);
    rise_ = static_cast<float>(sum - b1);
    lag_ = static_cast<float>(b1);
    delta_ = 0;
    lastInput_ = 0;
}

// Being linear, the filter runs on the level differences as well as on the
// levels, so the filtered differences go straight into the mix.
void FilteredSignal::addTo(const float* deltas, float* out, int count)
{
    count = std::min(count, BandLimitedSynth::kMaxSamples);
    const float* in = synth_.differences();
    // At rest and given nothing: nothing to add.
    if (delta_ == 0 && lastInput_ == 0 && std::all_of(in, in + count, [](float d) { return d == 0; })) {
        if (out != deltas) std::copy(deltas, deltas + count, out);
        synth_.discard(count);
        return;
    }
    const float k = decay_, b0 = rise_, b1 = lag_;
    float e = delta_, before = lastInput_;
    int i = 0;
#if defined(__SSE2__)
    // Four samples a round: with u[n] = b0 d[n] + b1 d[n-1], each of them is
    // e[j] = k^(j+1) e + sum over m <= j of k^(j-m) u[m], e the difference
    // before the round, so that only one multiply-add a round waits on the
    // round before.
    const float k2 = k * k, k3 = k2 * k;
    const __m128 carry = _mm_setr_ps(k, k2, k3, k3 * k);
    const __m128 c0 = _mm_setr_ps(1, k, k2, k3);
    const __m128 c1 = _mm_setr_ps(0, 1, k, k2);
    const __m128 c2 = _mm_setr_ps(0, 0, 1, k);
    const __m128 c3 = _mm_setr_ps(0, 0, 0, 1);
    const __m128 now = _mm_set1_ps(b0), lag = _mm_set1_ps(b1);
    const __m128 settled = _mm_set1_ps(kSettled);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    __m128 last = _mm_set1_ps(e), previous = _mm_set1_ps(before);
    for (; i + 4 <= count; i += 4) {
        const __m128 d = _mm_loadu_ps(in + i);
        const __m128 shifted = _mm_move_ss(_mm_shuffle_ps(d, d, _MM_SHUFFLE(2, 1, 0, 0)), previous);
        const __m128 u = _mm_add_ps(_mm_mul_ps(now, d), _mm_mul_ps(lag, shifted));
        const __m128 fresh = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_shuffle_ps(u, u, _MM_SHUFFLE(0, 0, 0, 0))),
                                                   _mm_mul_ps(c1, _mm_shuffle_ps(u, u, _MM_SHUFFLE(1, 1, 1, 1)))),
                                        _mm_add_ps(_mm_mul_ps(c2, _mm_shuffle_ps(u, u, _MM_SHUFFLE(2, 2, 2, 2))),
                                                   _mm_mul_ps(c3, _mm_shuffle_ps(u, u, _MM_SHUFFLE(3, 3, 3, 3)))));
        const __m128 e4 = _mm_add_ps(_mm_mul_ps(carry, last), fresh);
        _mm_storeu_ps(out + i, _mm_add_ps(_mm_loadu_ps(deltas + i), e4));
        previous = _mm_shuffle_ps(d, d, _MM_SHUFFLE(3, 3, 3, 3));
        last = _mm_shuffle_ps(e4, e4, _MM_SHUFFLE(3, 3, 3, 3));
        last = _mm_and_ps(last, _mm_cmpge_ps(_mm_and_ps(last, magnitude), settled));
    }
    e = _mm_cvtss_f32(last);
    before = _mm_cvtss_f32(previous);
#endif
    for (; i < count; ++i) {
        e = k * e + b0 * in[i] + b1 * before;
        if (std::fabs(e) < kSettled) e = 0;
        before = in[i];
        out[i] = deltas[i] + e;
    }
    delta_ = e;
    lastInput_ = before;
    synth_.discard(count);
}

void FilteredSignals::configure(uint32_t cpuHz, int32_t rate)
{
    for (FilteredSignal& signal : signals_) signal.configure(cpuHz, rate);
}

void FilteredSignals::addTo(float* deltas, int count)
{
    for (FilteredSignal& signal : signals_) signal.addTo(deltas, deltas, count);
}

}  // namespace wavora
