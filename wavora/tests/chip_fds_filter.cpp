// The FDS output filter: a first-order low-pass at 2 kHz on the chip's line.
// A square wave's harmonics must come out at the level the analog filter
// leaves them, and in time with it, against the same square on a plain line.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "../chip_fds.h"
#include "../memory_map.h"
#include "../mixer.h"

namespace wavora::test {
namespace {

constexpr uint32_t kCpuHz = 1789773;
constexpr int kRate = 44100;
constexpr int kBlock = 2048;

// The analog filter: 1 / (1 + j f / fc).
std::complex<double> lowPass(double hz, double cutoffHz) { return 1.0 / std::complex<double>(1.0, hz / cutoffHz); }

// One Fourier bin of `count` samples from `first` on, at `hz`.
std::complex<double> bin(const std::vector<int16_t>& samples, size_t first, size_t count, double hz, int rate)
{
    std::complex<double> sum = 0;
    for (size_t i = first; i < first + count; ++i)
        sum += double(samples[i]) * std::polar(1.0, -2 * M_PI * hz * double(i - first) / rate);
    return sum * 2.0 / double(count);
}

double decibels(double ratio) { return 20 * std::log10(ratio); }

// Renders `blocks` blocks of the mixer's output, letting `run` bring the
// sources up to each block's end first.
template <class Run>
std::vector<int16_t> render(Mixer& mixer, int blocks, Run run)
{
    std::vector<int16_t> out(size_t(blocks) * kBlock);
    for (int b = 0; b < blocks; ++b) {
        run(mixer.cycleAfterSamples(kBlock));
        mixer.takeSamples(out.data() + size_t(b) * kBlock, kBlock);
    }
    return out;
}

// A square of 0.25 units at 441 Hz laid on `line`.
std::vector<int16_t> square(Mixer& mixer, OutputLine& line, int rate)
{
    mixer.configure(kCpuHz, rate);
    Cycle next = 0;
    int half = 0;
    return render(mixer, 12, [&](Cycle end) {
        for (; next < end; next = Cycle(++half) * kCpuHz / 882) line.set(next, half % 2 ? 0.0f : 0.25f);
    });
}

TEST(FdsFilter, AFilteredLineActsAsTheAnalogLowPass)
{
    // Odd harmonics up to `top`, the high-pass settled: the level within
    // `db` of the analog filter's, the timing within half a sample of it.
    // The rates hold a whole number of periods, and so does the stretch
    // looked at: no harmonic leaks into another's bin.
    struct Row {
        int rate;
        double top;
        double db;
    };
    for (const Row& r : {Row{44100, 15000, 0.12}, Row{22050, 0.45 * 22050, 1.0}, Row{88200, 15000, 0.1}}) {
        Mixer plain, filtered;
        const std::vector<int16_t> dry = square(plain, plain.addLine(1.0f), r.rate);
        const std::vector<int16_t> wet = square(filtered, filtered.addFilteredLine(1.0f, 2000.0), r.rate);
        const size_t period = size_t(r.rate / 441), settled = size_t(r.rate / 10);
        const size_t count = (dry.size() - settled) / period * period;
        for (int harmonic = 1; 441.0 * harmonic < r.top; harmonic += 2) {
            const double hz = 441.0 * harmonic;
            const std::complex<double> ratio =
                bin(wet, settled, count, hz, r.rate) / bin(dry, settled, count, hz, r.rate) / lowPass(hz, 2000.0);
            EXPECT_NEAR(decibels(std::abs(ratio)), 0.0, r.db) << r.rate << " Hz, " << hz << " Hz";
            EXPECT_LT(std::abs(std::arg(ratio)) / (2 * M_PI * hz), 0.5 / r.rate) << r.rate << " Hz, " << hz << " Hz";
        }
    }
}

TEST(FdsFilter, TheChipsSquareLosesItsHarmonicsAsThroughA2kHzLowPass)
{
    MemoryMap memory;
    Mixer mixer;
    const auto chip = makeFds({memory, mixer, Region::Ntsc, kCpuHz});
    mixer.configure(kCpuHz, kRate);
    chip->reset();
    // A 64-step square, 32 steps of 63 and 32 of 0, at gain 16 and p = 937
    // (fCPU p / 2^22 = 399.8 Hz).
    chip->write(0x4089, 0x80, 0);
    for (int i = 0; i < 64; ++i) chip->write(uint16_t(0x4040 + i), i < 32 ? 63 : 0, 0);
    chip->write(0x4089, 0x00, 0);
    chip->write(0x4080, 0x90, 0);
    chip->write(0x4082, 937 & 0xFF, 0);
    chip->write(0x4083, 937 >> 8, 0);
    const std::vector<int16_t> out = render(mixer, 12, [&](Cycle end) { chip->runUntil(end); });
    const double hz = kCpuHz * 937 / 4194304.0;
    const size_t count = out.size() - 4410;
    const double fundamental = std::abs(bin(out, 4410, count, hz, kRate)) / std::abs(lowPass(hz, 2000.0));
    // Harmonic n of a square is 1/n of the fundamental before the filter.
    for (int harmonic = 3; harmonic <= 13; harmonic += 2) {
        const double level = std::abs(bin(out, 4410, count, hz * harmonic, kRate)) * harmonic / fundamental;
        EXPECT_NEAR(decibels(level), decibels(std::abs(lowPass(hz * harmonic, 2000.0))), 0.5) << harmonic;
    }
}

}  // namespace
}  // namespace wavora::test
