/*
 * Reads the fields of an NSF header out of a raw image and answers the questions that take more
 * than one field: whether the program is banked, and how often PLAY is due. The times of both
 * regions are kept as written; playMicroseconds and playPeriod pick one through region() on each
 * call, and a time of 0 falls back to the region's default.
 */
#include "nsf_header.h"

#include <algorithm>
#include <cstring>

namespace wavora {

namespace {

uint16_t word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

// One video frame in seconds: 29780.5 NTSC cycles, 33247.5 PAL cycles.
constexpr PlayPeriod kNtscFrame{59561, 2ull * 1789773};
constexpr PlayPeriod kPalFrame{66495, 2ull * 1662607};

}  // namespace

bool NsfHeader::bankSwitched() const
{
    return bankChunk || std::any_of(banks.begin(), banks.end(), [](uint8_t bank) { return bank != 0; });
}

uint16_t NsfHeader::playMicroseconds() const
{
    const uint16_t given = region() == Region::Pal ? palMicroseconds : ntscMicroseconds;
    return given != 0 ? given : clockOf(region()).defaultPlayMicroseconds;
}

PlayPeriod NsfHeader::playPeriod() const
{
    const uint16_t given = region() == Region::Pal ? palMicroseconds : ntscMicroseconds;
    if (given == 0) return region() == Region::Pal ? kPalFrame : kNtscFrame;
    // Taken as written, 16666 us would give 60.0024 Hz and drift against the real frame rate.
    if (given == 16666 || given == 16667) return kNtscFrame;
    if (given == 20000) return kPalFrame;
    return {given, 1000000};
}

std::optional<NsfHeader> readNsfHeader(const uint8_t* image, uint32_t length)
{
    // The null and length tests stand first, so the tag is compared only within the image.
    if (image == nullptr || length < NsfHeader::kSize || std::memcmp(image, "NESM\x1a", 5) != 0) return std::nullopt;
    // Value-initialised, so bankChunk stays false here and only a nonzero bank makes the header
    // banked.
    NsfHeader header{};
    header.version = image[0x05];
    header.songCount = image[0x06];
    header.startSong = image[0x07];
    header.loadAddress = word(image + 0x08);
    header.initAddress = word(image + 0x0A);
    header.playAddress = word(image + 0x0C);
    header.ntscMicroseconds = word(image + 0x6E);
    std::copy(image + 0x70, image + 0x78, header.banks.begin());
    header.palMicroseconds = word(image + 0x78);
    header.regionFlags = image[0x7A];
    header.expansion = image[0x7B];
    header.nsf2Flags = header.version >= 2 ? image[0x7C] : 0;
    header.programLength = static_cast<uint32_t>(image[0x7D] | image[0x7E] << 8 | image[0x7F] << 16);
    return header;
}

}  // namespace wavora
