// nsfwave: renders one song of an NSF music file to a 16-bit mono WAV file at
// a chosen sample rate, for a chosen number of seconds.
#include "conversion.h"
#include "wav_header.h"

namespace {

// clang-format off
constexpr Option options[] = {
    {'f', Field::Rate}, {'t', Field::Time}, {'n', Field::SongNo}, {'o', Field::Output}};

constexpr char usage[] =
    "Usage: %s [options]... file...\n"
    "Options:\n"
    "  -f<frequency>    set output frequency in Hz\n"
    "  -t<time>         set output time in sec\n"
    "  -n<songno>       set output song no\n"
    "  -o<file>         place output into the <file>\n";

int16_t renderBuffer[renderChunk];

TUNEBOX_HANDLE load(const NsfImage& image, const Settings&) { return TUNEBOX_Load(image.bytes.get(), image.size); }

// The sizes are known before the first sample, so the header is written once.
void writeHeader(const Settings& settings, uint32_t samples) {
    const WavHeader header = wavHeader(samples, static_cast<uint32_t>(settings.rate));
    std::fwrite(header.data(), 1, header.size(), outputFile);
}

// The library fills the buffer with little-endian samples: written as they are.
void renderSamples(TUNEBOX_HANDLE song, uint32_t count) {
    TUNEBOX_Render(song, renderBuffer, static_cast<int32_t>(count));
    std::fwrite(renderBuffer, sizeof renderBuffer[0], count, outputFile);
}

constexpr Converter nsfwave = {
    .name = "nsfwave",
    .usage = usage,
    .options = options,
    .defaultRate = 44100,
    .maxSamples = wavMaxSamples,
    .extension = ".wav",
    .open = load,
    .begin = writeHeader,
    .play = renderSamples,
    .finish = nullptr,
    .trackTime = true,
};
// clang-format on

}  // namespace

int main(int argc, char** argv) { return runConversion(argc, argv, nsfwave); }
