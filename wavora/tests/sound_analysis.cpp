/*
 * Turns a test song into samples, and samples into numbers a test can compare. The bytes from
 * testSong go to renderSong, whose output feeds pitchHz or blockRms; soundingBlocks then
 * thresholds the block levels. A missing file or a refused image throws.
 */
#include "sound_analysis.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "player.h"

namespace wavora::test {

std::string testSong(const std::string& name)
{
    std::ifstream in(std::string(WAVORA_NSF_DIR) + "/" + name + ".nsf", std::ios::binary);
    if (!in) throw std::runtime_error("missing test song " + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Samples renderSong(const std::string& image, int song, int rate, double seconds, int block)
{
    auto player =
        Player::load(reinterpret_cast<const uint8_t*>(image.data()), static_cast<uint32_t>(image.size()), nullptr);
    if (!player) throw std::runtime_error("song refused");
    player->setSongNo(song);
    player->setFrequency(rate);
    player->reset();
    Samples out(static_cast<size_t>(seconds * rate));
    // The last call takes what remains. A block of 0 would never advance.
    for (size_t done = 0; done < out.size();) {
        const int count = static_cast<int>(std::min<size_t>(out.size() - done, static_cast<size_t>(block)));
        player->render(out.data() + done, count);
        done += count;
    }
    return out;
}

// Samples must reach past first + count by rate / 40 + 1, the longest lag read.
double pitchHz(const Samples& samples, int rate, size_t first, size_t count)
{
    const int minLag = rate / 4000;
    const int maxLag = rate / 40;
    auto correlation = [&](int lag) {
        double sum = 0, energyA = 0, energyB = 0;
        for (size_t i = first; i < first + count; ++i) {
            const double a = samples[i], b = samples[i + lag];
            sum += a * b;
            energyA += a * a;
            energyB += b * b;
        }
        return energyA > 0 && energyB > 0 ? sum / std::sqrt(energyA * energyB) : 0.0;
    };
    // One entry past maxLag gives the last candidate a right neighbour.
    std::vector<double> r(maxLag + 2);
    for (int lag = minLag; lag <= maxLag + 1; ++lag) r[lag] = correlation(lag);
    const double best = *std::max_element(r.begin() + minLag, r.end());
    // The first peak near the best one is the period (later ones are multiples).
    for (int lag = minLag + 1; lag <= maxLag; ++lag) {
        // A period of 100 samples also correlates at 200 and 300; taking the highest peak could
        // report half the pitch or less.
        if (r[lag] < 0.95 * best || r[lag] < r[lag - 1] || r[lag] < r[lag + 1]) continue;
        const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
        // Vertex of the parabola through three points: 0.90, 1.00, 0.96 around lag 100 shift it by
        // 0.21, to 100.21.
        const double shift = (a - c) / (2 * (a - 2 * b + c));
        return rate / (lag + shift);
    }
    return 0;
}

std::vector<double> blockRms(const Samples& samples, size_t blockSamples)
{
    std::vector<double> out;
    // A partial block at the end is dropped: 1000 samples in blocks of 441 give two levels.
    for (size_t start = 0; start + blockSamples <= samples.size(); start += blockSamples) {
        double sum = 0;
        for (size_t i = start; i < start + blockSamples; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        out.push_back(std::sqrt(sum / blockSamples));
    }
    return out;
}

std::vector<bool> soundingBlocks(const std::vector<double>& rms, double fraction)
{
    const double loudest = rms.empty() ? 0 : *std::max_element(rms.begin(), rms.end());
    std::vector<bool> out;
    // The strict comparison leaves complete silence as not sounding, since 0 is not above 0.
    for (double level : rms) out.push_back(level > fraction * loudest);
    return out;
}

}  // namespace wavora::test
