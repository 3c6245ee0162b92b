// A music file read whole: an NSF ("NESM", versions 1 and 2 with the
// metadata chunks after the program) or an NSFe ("NSFE", all chunks). Its
// header says how to play it (for NSFe it is made from the INFO, BANK, RATE
// and NSF2 chunks); the rest is what the file tells of the set and its tracks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nsf_header.h"

namespace wavora {

struct TrackInfo {
    std::optional<std::string> title;
    std::optional<std::string> author;
    int32_t lengthMs = -1;  // playing time before the fade; -1 = unknown
    int32_t fadeMs = -1;    // -1 = unknown
    bool soundEffect = false;
};

// One mixing level of the `mixe` chunk: a sound unit's loudness in
// millibels against its default.
struct MixLevel {
    uint8_t device;
    int16_t millibels;
};

struct NsfFile {
    NsfHeader header;
    const uint8_t* program;  // inside the image
    uint32_t programSize;
    bool nsfe = false;
    std::optional<std::string> title, artist, copyright, ripper, text;
    std::vector<TrackInfo> tracks;  // one per song of the header
    std::vector<uint8_t> playlist;  // 0-based track numbers, in play order
    std::vector<MixLevel> mix;
};

// Null when the image is neither format, is broken where it matters for
// playing (a chunk past the end, a required chunk missing or unknown), or
// holds no program bytes. Nothing outside [image, image + length) is read.
std::optional<NsfFile> readNsfFile(const uint8_t* image, uint32_t length);

}  // namespace wavora
