#include "disk_image.h"

#include "fat12.h"
#include "report.h"
#include "safe_alloc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

FILE* image = nullptr;
unsigned char bootSector[sectorSize];
std::unique_ptr<unsigned char[]> fatBuffer;
Fat fat{nullptr, 0};
Geometry geometry{};
unsigned char clusterBuffer[clusterSize];  // all file data passes through here
// The image stream's buffer: a run of neighbouring clusters comes in with
// one read.
char imageBuffer[16 * clusterSize];

// Which copy last visited each cluster, so that a chain that runs in a circle
// ends instead of writing for ever.
uint32_t visitedBy[65536];
uint32_t copyNumber = 0;

unsigned word(const unsigned char* at) { return at[0] + at[1] * 256u; }

// Reads up to `count` bytes from byte `offset` of the image and returns how
// many it got. A read that follows on from the last one needs no seek, so a
// chain of neighbouring clusters is read through the stream's buffer.
long position = -1;
size_t readAt(long offset, unsigned char* buffer, size_t count) {
    if (offset != position && std::fseek(image, offset, SEEK_SET) != 0) {
        position = -1;
        return 0;
    }
    const size_t got = std::fread(buffer, 1, count, image);
    position = got == count ? offset + static_cast<long>(got) : -1;
    return got;
}

}  // namespace

bool isValidBootSector(const unsigned char* boot) { return word(boot + 0x0B) == sectorSize && boot[0x0D] == 2; }

Geometry computeGeometry(const unsigned char* boot) {
    const int32_t fatCopies = boot[0x10], rootEntries = static_cast<int32_t>(word(boot + 0x11));
    const int32_t totalSectors = static_cast<int32_t>(word(boot + 0x13)), sectorsPerFat = boot[0x16];
    Geometry g;
    g.fatSize = static_cast<unsigned>(sectorsPerFat) * sectorSize;
    g.rootStart = (fatCopies * sectorsPerFat + 1) * static_cast<int32_t>(sectorSize);
    g.dataStart = g.rootStart + rootEntries * 32;
    g.highestCluster = static_cast<uint16_t>((totalSectors - g.dataStart / static_cast<int32_t>(sectorSize)) / 2 + 1);
    return g;
}

void openImage(const char* path) {
    image = std::fopen(path, "rb");
    if (!image) {
        reportSystemError(path);
        std::exit(2);
    }
    std::setvbuf(image, imageBuffer, _IOFBF, sizeof imageBuffer);
    // Short reads go unnoticed on purpose: what an image lacks reads as 0.
    std::fread(bootSector, 1, sizeof bootSector, image);
    if (!isValidBootSector(bootSector)) {
        std::printf("%s: %s does not seem to be a valid (MSX-DOS) diskimage\n", invocationName, path);
        std::exit(2);
    }
    geometry = computeGeometry(bootSector);
    fatBuffer = safeAlloc(geometry.fatSize);
    fat = Fat{fatBuffer.get(), geometry.fatSize};
    std::fread(fat.bytes, 1, fat.size, image);
    std::printf("Diskimage: %s\n", path);
}

const Geometry& imageGeometry() { return geometry; }

de readEntry(uint32_t index) {
    unsigned char raw[sizeof(de)] = {};
    readAt(geometry.rootStart + 32L * index, raw, sizeof raw);
    de entry;
    std::memcpy(entry.name, raw, sizeof entry.name);
    std::memcpy(entry.ext, raw + 8, sizeof entry.ext);
    entry.attribute = raw[11];
    std::memcpy(entry.reserved, raw + 12, sizeof entry.reserved);
    entry.time = static_cast<uint16_t>(word(raw + 22));
    entry.date = static_cast<uint16_t>(word(raw + 24));
    entry.cluster = static_cast<uint16_t>(word(raw + 26));
    entry.size = word(raw + 28) + (static_cast<uint32_t>(word(raw + 30)) << 16);
    return entry;
}

uint32_t copyChain(uint16_t first, uint32_t size, FILE* out) {
    ++copyNumber;
    uint32_t remaining = size;
    for (uint16_t c = first; remaining != 0 && c >= 2 && c <= geometry.highestCluster && visitedBy[c] != copyNumber;
         c = getFatEntry(fat, c)) {
        visitedBy[c] = copyNumber;
        const long offset = geometry.dataStart + (c - 2L) * clusterSize;
        const size_t got = readAt(offset, clusterBuffer, clusterSize);
        const size_t wanted = std::min<uint32_t>(remaining, clusterSize);
        const size_t n = std::min(got, wanted);
        std::fwrite(clusterBuffer, 1, n, out);
        remaining -= static_cast<uint32_t>(n);
        // The image ends inside the file: what follows would land at the wrong place.
        if (n < wanted) break;
    }
    return remaining;
}

void closeImage() {
    std::fclose(image);
    image = nullptr;
}
