// The run that nsfwave and nsflog share: read the command line, load the NSF
// file, let the sound library play the song into the output file, report the
// time taken, and clean up. Each program supplies its own part as a Converter.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include <wavora/tunebox.h>
#include "command_line.h"
#include "nsf_image.h"

// The most samples one render call may ask for.
constexpr uint32_t renderChunk = 2048;

struct Converter {
    const char* name;   // stands in for a missing first command-line word
    const char* usage;  // printf format; %s is the first command-line word
    std::span<const Option> options;
    int32_t defaultRate;    // the rate when none is given
    uint32_t maxSamples;    // the longest play whose output sizes fit 32 bits
    const char* extension;  // of the default output name, with its "."
    TUNEBOX_HANDLE (*open)(const NsfImage& image, const Settings& settings);
    void (*begin)(const Settings& settings, uint32_t samples);  // optional: right after the output is created
    void (*play)(TUNEBOX_HANDLE song, uint32_t count);          // one render call of 1 to renderChunk samples
    void (*finish)(TUNEBOX_HANDLE song);                        // optional: after the last render call
    bool trackTime;  // a track that states its length plays that and its fade, faded, when no time is given
};

// The open output file, or null. Process-wide because the log's write
// function reaches the file only through it.
extern std::FILE* outputFile;

// The whole run. Every message goes to standard error; the status is always 0.
int runConversion(int argc, char** argv, const Converter& converter);
