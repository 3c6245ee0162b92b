// Speed of the cartridge chips: renders 30 s at 44100 Hz of each chip test
// song with the library (through its exported functions, as nsfwave does)
// and with the reference player, side by side, and prints both times and
// real-time factors. A song shorter than 30 s is restarted until 30 s are
// rendered, the same way for both players.
//   chip_bench NSF_DIR
#include <gme/gme.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tunebox.h"

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 30;

struct Song {
    const char* name;
    double length;  // seconds until the song restarts
};

constexpr Song kSongs[] = {{"chip_vrc6", 7.6},  {"chip_vrc7", 12.6}, {"chip_fds", 9.1}, {"chip_mmc5", 10.6},
                           {"chip_n163", 16.6}, {"chip_s5b", 10.6},  {"chip_two", 5.6}};

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double ours(const std::string& image, double length)
{
    TUNEBOX_HANDLE song = TUNEBOX_Load(image.data(), uint32_t(image.size()));
    if (!song) return -1;
    std::vector<int16_t> buffer(2048);
    const auto start = std::chrono::steady_clock::now();
    TUNEBOX_SetSongNo(song, 1);
    TUNEBOX_SetFrequency(song, kRate);
    for (long left = long(kSeconds * kRate); left > 0;) {
        TUNEBOX_Reset(song);
        for (long part = std::min(left, long(length * kRate)); part > 0;) {
            const int n = int(std::min<long>(part, 2048));
            TUNEBOX_Render(song, buffer.data(), n);
            part -= n;
            left -= n;
        }
    }
    const double seconds = since(start);
    TUNEBOX_Terminate(song);
    return seconds;
}

double reference(const std::string& image, double length)
{
    Music_Emu* emu = nullptr;
    if (gme_open_data(image.data(), long(image.size()), &emu, kRate) != nullptr) return -1;
    gme_ignore_silence(emu, 1);
    std::vector<short> buffer(2 * 2048);
    const auto start = std::chrono::steady_clock::now();
    for (long left = long(kSeconds * kRate); left > 0;) {
        gme_start_track(emu, 0);
        for (long part = std::min(left, long(length * kRate)); part > 0;) {
            const int n = int(std::min<long>(part, 2048));
            gme_play(emu, 2 * n, buffer.data());
            part -= n;
            left -= n;
        }
    }
    const double seconds = since(start);
    gme_delete(emu);
    return seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: chip_bench NSF_DIR\n");
        return 2;
    }
    std::printf("%-10s %12s %10s %12s %10s\n", "song", "ours (s)", "x real", "reference", "x real");
    for (const Song& song : kSongs) {
        std::ifstream in(std::string(argv[1]) + "/" + song.name + ".nsf", std::ios::binary);
        const std::string image((std::istreambuf_iterator<char>(in)), {});
        const double a = ours(image, song.length), b = reference(image, song.length);
        std::printf("%-10s %12.3f %10.0f %12.3f %10.0f\n", song.name, a, kSeconds / a, b, kSeconds / b);
    }
    return 0;
}
