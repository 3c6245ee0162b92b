// The sampled line (sampled_line.h), fed at the FM chip's rate, against
// band-limited steps of the same samples: the ramps' response, the steps
// themselves at low output rates, taking and dropping in pieces, samples
// outside the buffer.
#include "../sampled_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../chip_vrc7.h"
#include "../mixer.h"

using namespace wavora;

namespace {

constexpr uint32_t kNtscHz = 1789773;

// A tone of `hz` made at the FM chip's rate through a mixer line of either
// kind, taken `chunk` output samples at a time.
std::vector<int16_t> mixedTone(bool sampled, double hz, int32_t rate, int count, int chunk = 2048)
{
    Mixer mixer;
    const uint32_t period = Vrc7().period();
    OutputLine& stepped = mixer.addLine(0.5f);
    SampledLine& line = mixer.addSampledLine(0.5f, period);
    mixer.configure(kNtscHz, rate);
    std::vector<int16_t> out(size_t(count) + size_t(chunk));
    uint64_t next = period;  // the first sample at one period
    uint32_t n = 0;
    for (int taken = 0; taken < count; taken += chunk) {
        const uint64_t end = uint64_t(mixer.cycleAfterSamples(chunk)) << 16;
        std::vector<float> levels;
        const uint64_t first = next;
        for (; next <= end; next += period, ++n)
            levels.push_back(float(0.4 * std::sin(2 * M_PI * hz * n / Vrc7::chipHz)));
        if (sampled) {
            line.addSamples(first, levels.data(), int(levels.size()));
        } else {
            for (size_t i = 0; i < levels.size(); ++i)
                stepped.set(Cycle((first + i * period + 0xFFFF) >> 16), levels[i]);
        }
        mixer.takeSamples(out.data() + taken, chunk);
    }
    out.resize(size_t(count));
    return out;
}

int maxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b)
{
    int most = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

}  // namespace

TEST(SampledLine, RampsFollowTheBandLimitedStepsWhereTheyAreTaken)
{
    // The ramps average each output sample and sharpen the result: a tone
    // comes out as the steps' tone times sinc(x) (1 + (1 - cos 2 pi x) / 12),
    // x = f / rate, in time with it. 0.2 of full scale peak is 12800.
    struct Row {
        double hz;
        int32_t rate;
        int most;
    };
    for (const Row& r : {Row{440, 44100, 60}, Row{1000, 48000, 80}, Row{5000, 44100, 600}, Row{10000, 44100, 2400}}) {
        const auto steps = mixedTone(false, r.hz, r.rate, 8192);
        const auto ramps = mixedTone(true, r.hz, r.rate, 8192);
        auto peak = [](const std::vector<int16_t>& t) { return double(*std::max_element(t.begin() + 1000, t.end())); };
        const double x = M_PI * r.hz / r.rate;
        const double response = std::sin(x) / x * (1 + (1 - std::cos(2 * x)) / 12);
        EXPECT_NEAR(20 * std::log10(peak(ramps) / peak(steps)), 20 * std::log10(response), 0.15) << r.hz;
        EXPECT_LE(maxDifference({steps.begin() + 100, steps.end()}, {ramps.begin() + 100, ramps.end()}), r.most)
            << r.hz << " Hz at " << r.rate;
    }
}

TEST(SampledLine, LowOutputRatesGetTheBandLimitedStepsThemselves)
{
    // Below about 44 kHz the FM chip's highest tones would fold into
    // hearing: the line makes the same steps as an output line.
    for (int32_t rate : {8000, 22050, 32000})
        EXPECT_EQ(mixedTone(true, 3000, rate, 6000), mixedTone(false, 3000, rate, 6000)) << rate;
}

TEST(SampledLine, TakingInPiecesGivesTheSameSamples)
{
    // To the output filter's rounding, which runs four samples at a time.
    const auto whole = mixedTone(true, 700, 44100, 6000, 2048);
    for (int chunk : {1, 7, 500, 1111})
        EXPECT_LE(maxDifference(mixedTone(true, 700, 44100, 6000, chunk), whole), 1) << chunk;
}

TEST(SampledLine, DiscardedSamplesLeaveTheRestAsTheyWere)
{
    // Dropping samples untaken (a render into no buffer) keeps what lies
    // beyond them and leaves nothing of them behind for later samples.
    const uint32_t period = Vrc7().period();
    std::vector<float> tone(4400);
    for (size_t n = 0; n < tone.size(); ++n) tone[n] = float(std::sin(0.05 * double(n)));
    auto differences = [&](int dropped) {
        BandLimitedSynth synth;
        SampledLines lines;
        SampledLine& line = lines.add(synth, 1.0f, period);
        lines.configure(kNtscHz, 44100);
        std::vector<float> out;
        for (int half = 0; half < 2; ++half) {
            line.addSamples(period * (1 + 2200 * uint64_t(half)), tone.data() + 2200 * half, 2200);
            const int drop = half == 0 ? dropped : 0;
            lines.discard(drop);
            std::vector<float> taken(2048 - drop, 0.0f);
            lines.addTo(taken.data(), 2048 - drop);
            out.insert(out.end(), taken.begin(), taken.end());
            lines.discard(2048 - drop);
        }
        return out;
    };
    const std::vector<float> whole = differences(0);
    const std::vector<float> rest = differences(1000);
    ASSERT_EQ(rest.size(), whole.size() - 1000);
    for (size_t i = 0; i < rest.size(); ++i) ASSERT_FLOAT_EQ(rest[i], whole[i + 1000]) << i;
}

TEST(SampledLine, SamplesOutsideTheBufferStayInIt)
{
    // Samples from before the samples in hand land at their start, samples
    // far ahead at the buffer's end: nothing is written outside it.
    const uint32_t period = Vrc7().period();
    BandLimitedSynth synth;
    SampledLines lines;
    SampledLine& line = lines.add(synth, 1.0f, period);
    lines.configure(kNtscHz, 48000);
    std::vector<float> d(2048, 0.0f);
    lines.addTo(d.data(), 2048);
    lines.discard(2048);
    const std::vector<float> zeros(2048, 0.0f);
    const std::vector<float> levels(300, 1.0f);
    line.addSamples(0, levels.data(), 300);                  // long past
    line.addSamples(uint64_t(1) << 40, levels.data(), 300);  // far ahead
    line.addSamples((uint64_t(1) << 40) + 100 * period, zeros.data(), 300);
    float sum = 0;
    for (int take = 0; take < 3; ++take) {
        d.assign(2048, 0.0f);
        lines.addTo(d.data(), 2048);
        for (int i = 0; i < 2048; ++i) sum += d[i];
        lines.discard(2048);
    }
    EXPECT_TRUE(std::isfinite(sum));
}
