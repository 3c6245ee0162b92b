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

// A level rounded to the nearest 16-bit sample.
int16_t sampleOf(float level) { return static_cast<int16_t>(std::nearbyint(OutputFilter::softLimit(level))); }

#if defined(__SSE2__)
// The running sums of v's elements, in two doubling steps.
__m128 runningSums(__m128 v)
{
    v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 4)));
    return _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 8)));
}

__m128 lastLane(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)); }

// Four levels through the soft limit, one by one (levels that loud are rare).
__m128 softLimitEach(__m128 levels)
{
    alignas(16) float each[4];
    _mm_store_ps(each, levels);
    for (float& level : each) level = OutputFilter::softLimit(level);
    return _mm_load_ps(each);
}
#endif

}  // namespace

float OutputFilter::softLimit(float level)
{
    const float size = std::fabs(level);
    if (size <= kLimitFrom) return level;
    const float room = kLimitTo - kLimitFrom;
    return std::copysign(kLimitFrom + room * std::tanh((size - kLimitFrom) / room), level);
}

// A round of sixteen samples (four vectors). With the level y before the
// round, the round's k-th level is a^(k+1) (y + d[0] + d[1] / a + ... +
// d[k] / a^k): one multiply per difference, running sums, and one multiply
// per level. The only work carried from round to round is the last level;
// the rest of successive rounds overlaps.
void OutputFilter::run(float* deltas, int16_t* out, int count)
{
    count = std::clamp(count, 0, kMaxCount);
    const float a = coefficient_;
    const float scale = scale_;
    float level = level_;
    int i = 0;
#if defined(__SSE2__)
    static_assert(kRound == 16);
    const float* const powers = powers_.data();
    const float* const weights = weights_.data();
    const __m128 p0 = _mm_loadu_ps(powers), p1 = _mm_loadu_ps(powers + 4);
    const __m128 p2 = _mm_loadu_ps(powers + 8), p3 = _mm_loadu_ps(powers + 12);
    const __m128 w0 = _mm_loadu_ps(weights), w1 = _mm_loadu_ps(weights + 4);
    const __m128 w2 = _mm_loadu_ps(weights + 8), w3 = _mm_loadu_ps(weights + 12);
    const __m128 lastPower = lastLane(p3);
    const __m128 zero = _mm_setzero_ps();
    const __m128i knee = _mm_set1_epi16(static_cast<int16_t>(kLimitFrom));
    const __m128i belowKnee = _mm_set1_epi16(static_cast<int16_t>(-kLimitFrom));
    __m128 carried = _mm_set1_ps(level);
    for (; i + kRound <= count; i += kRound) {
        float* const d = deltas + i;
        const __m128 s0 = runningSums(_mm_mul_ps(_mm_loadu_ps(d), w0));
        const __m128 s1 = _mm_add_ps(runningSums(_mm_mul_ps(_mm_loadu_ps(d + 4), w1)), lastLane(s0));
        const __m128 s2 = _mm_add_ps(runningSums(_mm_mul_ps(_mm_loadu_ps(d + 8), w2)), lastLane(s1));
        const __m128 s3 = _mm_add_ps(runningSums(_mm_mul_ps(_mm_loadu_ps(d + 12), w3)), lastLane(s2));
        _mm_storeu_ps(d, zero);
        _mm_storeu_ps(d + 4, zero);
        _mm_storeu_ps(d + 8, zero);
        _mm_storeu_ps(d + 12, zero);
        const __m128 v0 = _mm_mul_ps(_mm_add_ps(s0, carried), p0);
        const __m128 v1 = _mm_mul_ps(_mm_add_ps(s1, carried), p1);
        const __m128 v2 = _mm_mul_ps(_mm_add_ps(s2, carried), p2);
        const __m128 v3 = _mm_mul_ps(_mm_add_ps(s3, carried), p3);
        carried = _mm_mul_ps(_mm_add_ps(lastLane(s3), carried), lastPower);
        // The packing saturates; a round with a sample beyond the limit's
        // knee is made again through the limit.
        __m128i low = _mm_packs_epi32(_mm_cvtps_epi32(v0), _mm_cvtps_epi32(v1));
        __m128i high = _mm_packs_epi32(_mm_cvtps_epi32(v2), _mm_cvtps_epi32(v3));
        const __m128i most = _mm_max_epi16(low, high), least = _mm_min_epi16(low, high);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi16(most, knee), _mm_cmplt_epi16(least, belowKnee)))) {
            low = _mm_packs_epi32(_mm_cvtps_epi32(softLimitEach(v0)), _mm_cvtps_epi32(softLimitEach(v1)));
            high = _mm_packs_epi32(_mm_cvtps_epi32(softLimitEach(v2)), _mm_cvtps_epi32(softLimitEach(v3)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), high);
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
