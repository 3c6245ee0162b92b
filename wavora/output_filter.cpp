#include "output_filter.h"

#include <algorithm>
#include <array>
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

// Levels times `scale`, rounded to the nearest 16-bit sample and held in
// range. With SSE2 eight at a time: the packing saturates.
void convert(const float* levels, int16_t* out, int count, float scale)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128 factor = _mm_set1_ps(scale);
    for (; i + 8 <= count; i += 8) {
        const __m128i low = _mm_cvtps_epi32(_mm_mul_ps(_mm_loadu_ps(levels + i), factor));
        const __m128i high = _mm_cvtps_epi32(_mm_mul_ps(_mm_loadu_ps(levels + i + 4), factor));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(low, high));
    }
#endif
    for (; i < count; ++i) {
        const float value = std::min(std::max(levels[i] * scale, -32768.0f), 32767.0f);
        out[i] = static_cast<int16_t>(std::nearbyint(value));
    }
}

}  // namespace

void OutputFilter::run(const float* deltas, int16_t* out, int count, float scale)
{
    count = std::min(count, kMaxCount);
    // Silence stays silence: nothing to filter.
    if (output_ == 0 && std::all_of(deltas, deltas + count, [](float d) { return d == 0; })) {
        std::fill(out, out + count, int16_t{0});
        return;
    }
    // Four samples a round: each level is found from the level before the
    // round (level k = a^k (level + d0) + a^(k-1) d1 + ... + a dk-1), so the
    // rounds' multiply-adds do not wait on one another.
    const float a = coefficient_;
    const float a2 = a * a, a3 = a2 * a, a4 = a3 * a;
    float level = output_;  // kept in a register: the deltas may not alias it
    std::array<float, kMaxCount> levels;
    int i = 0;
#if defined(__SSE2__)
    const __m128 p0 = _mm_setr_ps(a, a2, a3, a4);
    const __m128 p1 = _mm_setr_ps(0, a, a2, a3);
    const __m128 p2 = _mm_setr_ps(0, 0, a, a2);
    const __m128 p3 = _mm_setr_ps(0, 0, 0, a);
    __m128 carried = _mm_set1_ps(level);
    for (; i + 4 <= count; i += 4) {
        const __m128 d = _mm_loadu_ps(deltas + i);
        const __m128 first = _mm_add_ps(carried, _mm_shuffle_ps(d, d, _MM_SHUFFLE(0, 0, 0, 0)));
        const __m128 rest = _mm_add_ps(_mm_mul_ps(p1, _mm_shuffle_ps(d, d, _MM_SHUFFLE(1, 1, 1, 1))),
                                       _mm_add_ps(_mm_mul_ps(p2, _mm_shuffle_ps(d, d, _MM_SHUFFLE(2, 2, 2, 2))),
                                                  _mm_mul_ps(p3, _mm_shuffle_ps(d, d, _MM_SHUFFLE(3, 3, 3, 3)))));
        const __m128 result = _mm_add_ps(_mm_mul_ps(p0, first), rest);
        _mm_storeu_ps(levels.data() + i, result);
        carried = _mm_shuffle_ps(result, result, _MM_SHUFFLE(3, 3, 3, 3));
    }
    level = _mm_cvtss_f32(carried);
#else
    for (; i + 4 <= count; i += 4) {
        const float d0 = level + deltas[i], d1 = deltas[i + 1], d2 = deltas[i + 2], d3 = deltas[i + 3];
        levels[i] = a * d0;
        levels[i + 1] = a2 * d0 + a * d1;
        levels[i + 2] = a3 * d0 + a2 * d1 + a * d2;
        level = levels[i + 3] = a4 * d0 + a3 * d1 + a2 * d2 + a * d3;
    }
#endif
    for (; i < count; ++i) level = levels[i] = a * (level + deltas[i]);
    // In silence the level decays towards 0; stop it before it becomes a
    // denormal float, whose arithmetic is many times slower.
    output_ = std::fabs(level) < 1e-12f ? 0.0f : level;
    convert(levels.data(), out, count, scale);
}

}  // namespace wavora
