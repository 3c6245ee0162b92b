#include "conversion.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

#include "elapsed_time.h"
#include "output_name.h"

std::FILE* outputFile = nullptr;

namespace {

constexpr int32_t defaultTime = 30;

bool fitsOutput(const Settings& settings, uint64_t samples, uint32_t maxSamples)
{
    if (samples <= maxSamples) return true;
    std::fprintf(stderr, "Error: Playing time %d sec at %d Hz is too long\n", static_cast<int>(settings.time),
                 static_cast<int>(settings.rate));
    return false;
}

// Negative rates and times, and plays whose output sizes would not fit 32
// bits, are refused before anything is opened.
bool checkPlayLength(const Settings& settings, uint32_t maxSamples)
{
    if (settings.rate < 0) {
        std::fprintf(stderr, "Error: Sample rate %d is negative\n", static_cast<int>(settings.rate));
        return false;
    }
    if (settings.time < 0) {
        std::fprintf(stderr, "Error: Playing time %d is negative\n", static_cast<int>(settings.time));
        return false;
    }
    return fitsOutput(settings, static_cast<uint64_t>(settings.rate) * static_cast<uint64_t>(settings.time),
                      maxSamples);
}

// The track's own length and fade, when the file states a length: the
// fade is set in the library, and the samples cover both.
std::optional<uint64_t> trackSamples(TUNEBOX_HANDLE song, const Settings& settings)
{
    const int32_t length = WAVORA_TrackLength(song, settings.songNo);
    if (length < 0) return std::nullopt;
    const int32_t fade = std::max<int32_t>(WAVORA_TrackFade(song, settings.songNo), 0);
    WAVORA_SetFade(song, length, fade);
    return (static_cast<uint64_t>(length) + static_cast<uint64_t>(fade)) * static_cast<uint64_t>(settings.rate) / 1000;
}

void reportLoadFailure(NsfLoad failure, const char* input)
{
    switch (failure) {
    case NsfLoad::Loaded: break;
    case NsfLoad::CannotOpen: std::fprintf(stderr, "Error: File '%s' cannot open\n", input); break;
    case NsfLoad::ShortOfMemory: std::fprintf(stderr, "Error: Short of memory\n"); break;
    case NsfLoad::WrongFormat: std::fprintf(stderr, "Error: File '%s' is wrong format\n", input); break;
    }
}

// Creates the output and plays the song into it, in render calls of at most
// renderChunk samples. The caller terminates the handle and closes the file.
void playInto(const char* outputName, TUNEBOX_HANDLE song, const Settings& settings, uint32_t samples,
              const Converter& converter)
{
    outputFile = std::fopen(outputName, "wb");
    if (!outputFile) {
        std::fprintf(stderr, "Error: File '%s' cannot open\n", outputName);
        return;
    }
    if (converter.begin) converter.begin(settings, samples);
    TUNEBOX_SetSongNo(song, settings.songNo);
    TUNEBOX_SetFrequency(song, settings.rate);
    const Stopwatch stopwatch;
    TUNEBOX_Reset(song);
    if (samples > renderChunk) {
        for (uint32_t calls = (samples - 1) / renderChunk; calls > 0; --calls) {
            converter.play(song, renderChunk);
            samples -= renderChunk;
        }
    }
    converter.play(song, samples);
    if (converter.finish) converter.finish(song);
    printFinished(stderr, stopwatch.milliseconds());
}

}  // namespace

int runConversion(int argc, char** argv, const Converter& converter)
{
    outputFile = nullptr;
    Settings settings = readCommandLine(argc, argv, converter.options);
    if (!settings.input) {
        std::fprintf(stderr, converter.usage, argc > 0 && argv[0] ? argv[0] : converter.name);
        return 0;
    }
    if (settings.rate == 0) settings.rate = converter.defaultRate;
    const bool timeGiven = settings.time != 0;
    if (!timeGiven) settings.time = defaultTime;
    if (!checkPlayLength(settings, converter.maxSamples)) return 0;
    uint32_t samples = static_cast<uint32_t>(settings.rate) * static_cast<uint32_t>(settings.time);

    // One buffer serves first for the input name with ".nsf" and then for the output name.
    const size_t fallbackSize = fallbackNameSize(settings.input);
    const size_t outputSize = outputNameSize(settings.input, settings.output);
    const size_t nameSize = fallbackSize > outputSize ? fallbackSize : outputSize;
    const std::unique_ptr<char[]> names(new (std::nothrow) char[nameSize]);
    if (!names) {
        std::fprintf(stderr, "Error: Short of memory\n");
        return 0;
    }
    NsfImage image;
    const NsfLoad load = loadNsf(settings.input, names.get(), image);
    if (load != NsfLoad::Loaded) {
        reportLoadFailure(load, settings.input);
        return 0;
    }
    // A file the library cannot play is refused as not being an NSF it knows.
    TUNEBOX_HANDLE song = converter.open(image, settings);
    if (!song) {
        reportLoadFailure(NsfLoad::WrongFormat, settings.input);
        return 0;
    }
    if (settings.songNo == 0) settings.songNo = isNsfe(image) ? WAVORA_StartTrack(song) : startSong(image);
    if (converter.trackTime) {
        const std::optional<uint64_t> ownSamples = trackSamples(song, settings);
        if (ownSamples && !timeGiven) {
            const uint64_t rate = static_cast<uint64_t>(settings.rate);
            settings.time = static_cast<int32_t>(std::min<uint64_t>((*ownSamples + rate - 1) / rate, INT32_MAX));
            if (!fitsOutput(settings, *ownSamples, converter.maxSamples)) {
                TUNEBOX_Terminate(song);
                return 0;
            }
            samples = static_cast<uint32_t>(*ownSamples);
        }
    }
    nameOutput(names.get(), nameSize, settings.input, settings.output, settings.songNo, converter.extension);
    playInto(names.get(), song, settings, samples, converter);

    // The library lets go of the image before the output is closed and the
    // image and the names are freed (in that order, as the locals unwind).
    TUNEBOX_Terminate(song);
    if (outputFile) std::fclose(outputFile);
    outputFile = nullptr;
    return 0;
}
