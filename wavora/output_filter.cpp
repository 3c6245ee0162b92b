#include "output_filter.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wavora {

void OutputFilter::configure(int32_t rate)
{
    // y[n] = a (y[n-1] + x[n] - x[n-1]), with a = RC / (RC + dt).
    const double rc = 1.0 / (2 * std::acos(-1.0) * kHighPassHz);
    const double dt = 1.0 / rate;
    coefficient_ = static_cast<float>(rc / (rc + dt));
    output_ = 0;
}

namespace {

// A level times `scale`, rounded to the nearest 16-bit sample and held in range.
int16_t sampleOf(float level, float scale)
{
    return static_cast<int16_t>(std::nearbyint(std::min(std::max(level * scale, -32768.0f), 32767.0f)));
}

#if defined(__SSE2__)
// The elements of v moved up by `lanes`, zeros coming in at the bottom.
template <int lanes>
__m128 shiftUp(__m128 v)
{
    return _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 4 * lanes));
}

// The filter within four samples, as if the level before them were 0:
// lane k = a d[k] + a^2 d[k-1] + ... + a^(k+1) d[0], in two doubling steps.
__m128 filterFour(__m128 d, __m128 a, __m128 a2)
{
    const __m128 once = _mm_mul_ps(d, a);
    const __m128 twice = _mm_add_ps(once, _mm_mul_ps(a, shiftUp<1>(once)));
    return _mm_add_ps(twice, _mm_mul_ps(a2, shiftUp<2>(twice)));
}

__m128 lastLane(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)); }
#endif

}  // namespace

// Eight samples a round. Each level is the round's own filtered differences
// plus the level before the round times a power of a, so only that one
// multiply-add is carried from round to round; the rest of the work of
// successive rounds overlaps.
void OutputFilter::run(float* deltas, int16_t* out, int count, float scale)
{
    count = std::clamp(count, 0, kMaxCount);
    const float a = coefficient_;
    float level = output_;
    int i = 0;
#if defined(__SSE2__)
    const float a2 = a * a, a4 = a2 * a2;
    const __m128 powersLow = _mm_setr_ps(a, a2, a2 * a, a4);
    const __m128 powersHigh = _mm_mul_ps(powersLow, _mm_set1_ps(a4));
    const __m128 va = _mm_set1_ps(a), va2 = _mm_set1_ps(a2), va8 = _mm_set1_ps(a4 * a4);
    const __m128 factor = _mm_set1_ps(scale);
    const __m128 zero = _mm_setzero_ps();
    __m128 carried = _mm_set1_ps(level);
    for (; i + 8 <= count; i += 8) {
        const __m128 low = filterFour(_mm_loadu_ps(deltas + i), va, va2);
        const __m128 high = _mm_add_ps(filterFour(_mm_loadu_ps(deltas + i + 4), va, va2),
                                       _mm_mul_ps(lastLane(low), powersLow));
        _mm_storeu_ps(deltas + i, zero);
        _mm_storeu_ps(deltas + i + 4, zero);
        const __m128 levelsLow = _mm_add_ps(low, _mm_mul_ps(carried, powersLow));
        const __m128 levelsHigh = _mm_add_ps(high, _mm_mul_ps(carried, powersHigh));
        carried = _mm_add_ps(lastLane(high), _mm_mul_ps(carried, va8));
        // The packing saturates.
        const __m128i samplesLow = _mm_cvtps_epi32(_mm_mul_ps(levelsLow, factor));
        const __m128i samplesHigh = _mm_cvtps_epi32(_mm_mul_ps(levelsHigh, factor));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(samplesLow, samplesHigh));
    }
    level = _mm_cvtss_f32(carried);
#endif
    for (; i < count; ++i) {
        level = a * (level + deltas[i]);
        deltas[i] = 0;
        out[i] = sampleOf(level, scale);
    }
    // In silence the level decays towards 0; stop it before it becomes a
    // denormal float, whose arithmetic is many times slower.
    output_ = std::fabs(level) < 1e-12f ? 0.0f : level;
}

}  // namespace wavora
