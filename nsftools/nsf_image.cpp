#include "nsf_image.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

namespace {

constexpr char nsfTag[] = "NESM";
constexpr char nsfeTag[] = "NSFE";
constexpr char nsfExtension[] = ".nsf";
constexpr uint32_t nsfHeaderSize = 128;
constexpr size_t startSongOffset = 7;
constexpr size_t imageSlack = 16;

// A directory opens like a file but has no bytes to read: it counts as not
// found, so that "song" as a folder still lets song.nsf be found.
std::FILE* openFile(const char* name)
{
    std::error_code error;
    if (std::filesystem::is_directory(name, error)) return nullptr;
    return std::fopen(name, "rb");
}

NsfLoad readImage(std::FILE* in, NsfImage& image)
{
    if (std::fseek(in, 0, SEEK_END) != 0) return NsfLoad::CannotOpen;
    const long size = std::ftell(in);
    if (size < 0) return NsfLoad::CannotOpen;
    // The library takes the length as 32 bits; nothing longer is an NSF it can play.
    if (static_cast<unsigned long>(size) > UINT32_MAX) return NsfLoad::WrongFormat;
    image.size = static_cast<uint32_t>(size);
    image.bytes.reset(new (std::nothrow) unsigned char[image.size + imageSlack]);
    if (!image.bytes) return NsfLoad::ShortOfMemory;
    if (std::fseek(in, 0, SEEK_SET) != 0 || std::fread(image.bytes.get(), 1, image.size, in) != image.size)
        return NsfLoad::CannotOpen;
    if (isNsfe(image)) return NsfLoad::Loaded;
    if (image.size < nsfHeaderSize || std::memcmp(image.bytes.get(), nsfTag, 4) != 0) return NsfLoad::WrongFormat;
    return NsfLoad::Loaded;
}

}  // namespace

size_t fallbackNameSize(const char* name) { return std::strlen(name) + sizeof nsfExtension; }

NsfLoad loadNsf(const char* name, char* nameBuffer, NsfImage& image)
{
    std::FILE* in = openFile(name);
    if (!in) {
        std::strcpy(nameBuffer, name);
        std::strcat(nameBuffer, nsfExtension);
        in = openFile(nameBuffer);
    }
    if (!in) return NsfLoad::CannotOpen;
    const NsfLoad result = readImage(in, image);
    std::fclose(in);
    return result;
}

bool isNsfe(const NsfImage& image) { return image.size >= 4 && std::memcmp(image.bytes.get(), nsfeTag, 4) == 0; }

int32_t startSong(const NsfImage& image)
{
    const unsigned char song = image.bytes[startSongOffset];
    return song != 0 ? song : 1;
}
