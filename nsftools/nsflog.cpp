// nsflog: plays one song of an NSF music file for a chosen number of seconds,
// without sound, and writes the register log (NSD) that the sound library
// records while it plays.
#include "conversion.h"

namespace {

// clang-format off
constexpr Option options[] = {
    {'s', Field::SyncType}, {'t', Field::Time}, {'n', Field::SongNo}, {'o', Field::Output}};

constexpr char usage[] =
    "Usage: %s [options]... file...\n"
    "Options:\n"
    "  -s<sync>         set sync type 0:cpu 1:vsync\n"
    "  -t<time>         set output time in sec\n"
    "  -n<songno>       set output song no\n"
    "  -o<file>         place output into the <file>\n";

// The log plays at this fixed rate; there is no option for it.
constexpr int32_t logRate = 48000;

// The sync type goes to the library unchanged, whatever its value.
TUNEBOX_HANDLE startLog(const NsfImage& image, const Settings& settings) {
    return TUNEBOX_StartNSD(image.bytes.get(), image.size, settings.syncType);
}

void advance(TUNEBOX_HANDLE song, uint32_t count) { TUNEBOX_Render(song, nullptr, static_cast<int32_t>(count)); }

// Appends the library's log bytes, unchanged, to the output file.
int writeLog(const void* bytes, int count) {
    if (count <= 0 || !bytes) return 0;
    return static_cast<int>(std::fwrite(bytes, 1, static_cast<size_t>(count), outputFile));
}

void outputLog(TUNEBOX_HANDLE song) { TUNEBOX_OutputNSD(song, writeLog); }

constexpr Converter nsflog = {
    .name = "nsflog",
    .usage = usage,
    .options = options,
    .defaultRate = logRate,
    .maxSamples = UINT32_MAX,
    .extension = ".nsd",
    .open = startLog,
    .begin = nullptr,
    .play = advance,
    .finish = outputLog,
    .trackTime = false,
};
// clang-format on

}  // namespace

int main(int argc, char** argv) { return runConversion(argc, argv, nsflog); }
