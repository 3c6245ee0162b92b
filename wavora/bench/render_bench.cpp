// Renders each song given through the kit's library and through the
// reference player, in one process, five times side by side, and reports
// the real-time factors (median) and the range of their ratio; then renders
// 10 minutes of the first song with ours and reports the resident memory
// before and after, to show it stays flat.
//   render_bench seconds song.nsf[:track] ...
#include <gme/gme.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wavora/tunebox.h>

namespace {

constexpr int kRate = 44100;
// Odd on purpose of median(): of 5 sorted values, index 2 is the exact middle.
constexpr int kRuns = 5;
// Counted in frames. The reference player writes two samples per frame, so its buffer is twice
// this long.
constexpr int kChunk = 2048;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long residentKb()
{
    // The second field of statm is the resident set in pages; the factor 4 below gives KB for
    // pages of 4 KB. If the file can't be read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// Returns the wall-clock seconds of the render, or -1 when the image doesn't load. Loading and
// setup stay outside the timing, the reset counts.
double renderOurs(const std::string& image, int track, int seconds)
{
    TUNEBOX_HANDLE song = TUNEBOX_Load(image.data(), static_cast<uint32_t>(image.size()));
    if (!song) return -1;
    TUNEBOX_SetSongNo(song, track);
    TUNEBOX_SetFrequency(song, kRate);
    std::vector<int16_t> buffer(kChunk);
    const auto start = std::chrono::steady_clock::now();
    TUNEBOX_Reset(song);
    // The last call takes what is left: one second is 21 chunks of 2048 frames and one of 1092.
    for (long n = static_cast<long>(seconds) * kRate; n > 0; n -= kChunk)
        TUNEBOX_Render(song, buffer.data(), static_cast<int32_t>(std::min<long>(n, kChunk)));
    const double took = secondsSince(start);
    TUNEBOX_Terminate(song);
    return took;
}

double renderReference(const std::string& image, int track, int seconds)
{
    Music_Emu* emu = nullptr;
    // gme_open_data returns null on success and an error text otherwise, so a non-null result is
    // the failure.
    if (gme_open_data(image.data(), static_cast<long>(image.size()), &emu, kRate)) return -1;
    // Without this libgme skips silence at the start and may end the track early, and the two
    // players would not render the same length. It has to come before the track starts.
    gme_ignore_silence(emu, 1);
    std::vector<short> buffer(2 * kChunk);
    const auto start = std::chrono::steady_clock::now();
    // libgme counts tracks from 0, the command line from 1.
    gme_start_track(emu, track - 1);
    for (long n = static_cast<long>(seconds) * kRate; n > 0; n -= kChunk)
        gme_play(emu, static_cast<int>(2 * std::min<long>(n, kChunk)), buffer.data());
    const double took = secondsSince(start);
    gme_delete(emu);
    return took;
}

// Takes a copy, so sorting leaves the caller's run order alone. The list must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s seconds song.nsf[:track]...\n", argv[0]);
        return 2;
    }
    const int seconds = std::atoi(argv[1]);
    std::printf("%-20s %12s %12s %14s  (%d s at %d Hz, %d runs)\n", "song", "ours (x rt)", "reference", "ratio",
                seconds, kRate, kRuns);
    for (int i = 2; i < argc; ++i) {
        std::string path = argv[i];
        int track = 1;
        if (const auto colon = path.rfind(':'); colon != std::string::npos) {
            // "song.nsf:3" gives track 3 and path "song.nsf". The number is read before the resize
            // cuts it off.
            track = std::atoi(path.c_str() + colon + 1);
            path.resize(colon);
        }
        std::ifstream in(path, std::ios::binary);
        const std::string image(std::istreambuf_iterator<char>(in), {});
        std::vector<double> ours, theirs, ratios;
        // The two renders alternate, and each ratio comes from neighbouring runs, so a slow spell
        // of the machine tends to hit both sides.
        for (int run = 0; run < kRuns; ++run) {
            ours.push_back(seconds / renderOurs(image, track, seconds));
            theirs.push_back(seconds / renderReference(image, track, seconds));
            ratios.push_back(ours.back() / theirs.back());
        }
        // Without a slash, rfind gives npos, and npos + 1 wraps to 0: the whole path is the name.
        const std::string name = path.substr(path.rfind('/') + 1) + ":" + std::to_string(track);
        std::printf("%-20s %12.0f %12.0f %6.2f-%-6.2f  median %.2f\n", name.c_str(), median(ours), median(theirs),
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                    median(ratios));
        if (i == 2) {
            // A short render first, so that one-time allocations are already in the "before"
            // figure.
            renderOurs(image, track, 30);
            const long before = residentKb();
            renderOurs(image, track, 600);
            std::printf("resident memory: %ld KB after a 30 s render, %ld KB after a 10 min render\n", before,
                        residentKb());
        }
    }
    return 0;
}
