#include "output_filter.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wavora {

void OutputFilter::configure(int32_t rate, float scale)
{
    // y[n] = a (y[n-1] + x[n] - x[n-1]), with a = RC / (RC + dt).
    const double rc = 1.0 / (2 * std::acos(-1.0) * kHighPassHz);
    const double dt = 1.0 / rate;
    const double a = rc / (rc + dt);
    coefficient_ = static_cast<float>(a);
    scale_ = scale;
    for (int k = 0; k < kRound; ++k) {
        powers_[k] = static_cast<float>(std::pow(a, k + 1));
        weights_[k] = static_cast<float>(scale / std::pow(a, k));
    }
    level_ = 0;
}

namespace {

// A level rounded to the nearest 16-bit sample and held in range.
int16_t sampleOf(float level)
{
    return static_cast<int16_t>(std::nearbyint(std::min(std::max(level, -32768.0f), 32767.0f)));
}

#if defined(__SSE2__)
// The running sums of v's elements, in two doubling steps.
__m128 runningSums(__m128 v)
{
    v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 4)));
    return _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 8)));
}

__m128 lastLane(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)); }
#endif

}  // namespace

// A round of eight samples (two vectors). With the level y before the round, the round's
// k-th level is a^(k+1) (y + d[0] + d[1] / a + ... + d[k] / a^k): one
// multiply per difference, running sums, and one multiply per level. The
// only work carried from round to round is the last level; the rest of
// successive rounds overlaps.
void OutputFilter::run(float* deltas, int16_t* out, int count)
{
    count = std::clamp(count, 0, kMaxCount);
    const float a = coefficient_;
    const float scale = scale_;
    float level = level_;
    int i = 0;
#if defined(__SSE2__)
    const __m128 powersLow = _mm_loadu_ps(powers_.data()), powersHigh = _mm_loadu_ps(powers_.data() + 4);
    const __m128 weightsLow = _mm_loadu_ps(weights_.data()), weightsHigh = _mm_loadu_ps(weights_.data() + 4);
    const __m128 lastPower = lastLane(powersHigh);
    const __m128 zero = _mm_setzero_ps();
    __m128 carried = _mm_set1_ps(level);
    for (; i + kRound <= count; i += kRound) {
        const __m128 sumsLow = runningSums(_mm_mul_ps(_mm_loadu_ps(deltas + i), weightsLow));
        const __m128 sumsHigh =
            _mm_add_ps(runningSums(_mm_mul_ps(_mm_loadu_ps(deltas + i + 4), weightsHigh)), lastLane(sumsLow));
        _mm_storeu_ps(deltas + i, zero);
        _mm_storeu_ps(deltas + i + 4, zero);
        const __m128 levelsLow = _mm_mul_ps(_mm_add_ps(sumsLow, carried), powersLow);
        const __m128 levelsHigh = _mm_mul_ps(_mm_add_ps(sumsHigh, carried), powersHigh);
        carried = _mm_mul_ps(_mm_add_ps(lastLane(sumsHigh), carried), lastPower);
        // The packing saturates.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packs_epi32(_mm_cvtps_epi32(levelsLow), _mm_cvtps_epi32(levelsHigh)));
    }
    level = _mm_cvtss_f32(carried);
#endif
    for (; i < count; ++i) {
        level = a * (level + deltas[i] * scale);
        deltas[i] = 0;
        out[i] = sampleOf(level);
    }
    // In silence the level decays towards 0; stop it before it becomes a
    // denormal float, whose arithmetic is many times slower.
    level_ = std::fabs(level) < 1e-12f * scale ? 0.0f : level;
}

}  // namespace wavora
