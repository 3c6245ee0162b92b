// Renders 30 s at 44100 Hz of each song given, through the kit's library
// and through the reference player, side by side, and reports real-time
// factors; then renders 10 minutes with ours and reports the resident
// memory before and after, to show it stays flat.
//   render_bench song.nsf[:track] ...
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
constexpr int kSeconds = 30;
constexpr int kRounds = 15;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

double renderOurs(const std::string& image, int track, int seconds)
{
    TUNEBOX_HANDLE song = TUNEBOX_Load(image.data(), static_cast<uint32_t>(image.size()));
    if (!song) return -1;
    TUNEBOX_SetSongNo(song, track);
    TUNEBOX_SetFrequency(song, kRate);
    std::vector<int16_t> buffer(2048);
    const auto start = std::chrono::steady_clock::now();
    TUNEBOX_Reset(song);
    for (long n = static_cast<long>(seconds) * kRate; n > 0; n -= 2048)
        TUNEBOX_Render(song, buffer.data(), static_cast<int32_t>(std::min<long>(n, 2048)));
    const double took = secondsSince(start);
    TUNEBOX_Terminate(song);
    return took;
}

double renderReference(const std::string& image, int track, int seconds)
{
    Music_Emu* emu = nullptr;
    if (gme_open_data(image.data(), static_cast<long>(image.size()), &emu, kRate)) return -1;
    gme_ignore_silence(emu, 1);
    std::vector<short> buffer(2 * 2048);
    const auto start = std::chrono::steady_clock::now();
    gme_start_track(emu, track - 1);
    for (long n = static_cast<long>(seconds) * kRate; n > 0; n -= 2048)
        gme_play(emu, static_cast<int>(2 * std::min<long>(n, 2048)), buffer.data());
    const double took = secondsSince(start);
    gme_delete(emu);
    return took;
}

}  // namespace

int main(int argc, char** argv)
{
    std::printf("%-28s %12s %12s %8s\n", "song (30 s at 44100 Hz)", "ours (x rt)", "reference", "ratio");
    for (int i = 1; i < argc; ++i) {
        std::string path = argv[i];
        int track = 1;
        if (const auto colon = path.rfind(':'); colon != std::string::npos) {
            track = std::atoi(path.c_str() + colon + 1);
            path.resize(colon);
        }
        std::ifstream in(path, std::ios::binary);
        const std::string image(std::istreambuf_iterator<char>(in), {});
        double ours = 1e9, theirs = 1e9;
        for (int round = 0; round < kRounds; ++round) {
            ours = std::min(ours, renderOurs(image, track, kSeconds));
            theirs = std::min(theirs, renderReference(image, track, kSeconds));
        }
        std::printf("%-28s %12.0f %12.0f %8.2f\n", (path.substr(path.rfind('/') + 1) + ":" + std::to_string(track)).c_str(),
                    kSeconds / ours, kSeconds / theirs, theirs / ours);
        if (i == 1) {
            renderOurs(image, track, kSeconds);
            const long before = residentKb();
            renderOurs(image, track, 600);
            std::printf("resident memory: %ld KB after a 30 s render, %ld KB after a 10 min render\n", before,
                        residentKb());
        }
    }
    return 0;
}
