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
unsigned char clusterBuffer[maxClusterSize];  // all file data passes through here
// The image stream's buffer: a run of neighbouring clusters comes in with
// one read.
char imageBuffer[16 * 1024];

constexpr long maxFat12Clusters = 4084;  // a disk with more has a 16-bit FAT

// Entries 0 to 65535 are all a chain can look up; a FAT copy that the boot
// sector makes larger is read no further.
constexpr size_t fatBytesUsed = 3 * 65536 / 2;

// Which copy last visited each cluster, so that a chain that runs in a circle
// ends instead of writing for ever.
uint32_t visitedBy[65536];
uint32_t copyNumber = 0;

unsigned word(const unsigned char* at) { return at[0] + at[1] * 256u; }
uint32_t doubleWord(const unsigned char* at) { return word(at) + (static_cast<uint32_t>(word(at + 2)) << 16); }

bool isPowerOfTwo(unsigned n) { return n != 0 && (n & (n - 1)) == 0; }

// Reads up to `count` bytes from byte `offset` of the image and returns how
// many it got. A read that follows on from the last one needs no seek, so a
// chain of neighbouring clusters is read through the stream's buffer; a
// read at or past the end needs no system call at all (a root directory
// that the boot sector makes far larger than the image is read entry by
// entry).
long position = -1;
long imageSize = 0;
size_t readAt(long offset, unsigned char* buffer, size_t count) {
    if (offset >= imageSize) return 0;
    if (offset != position && std::fseek(image, offset, SEEK_SET) != 0) {
        position = -1;
        return 0;
    }
    const size_t got = std::fread(buffer, 1, count, image);
    position = got == count ? offset + static_cast<long>(got) : -1;
    return got;
}

// The number of clusters in the data area, negative when the system area
// claims more sectors than the disk has.
long dataClusters(const unsigned char* boot, const Geometry& g) {
    // Disks of more than 65535 sectors keep the count in the long field.
    const long totalSectors = word(boot + 0x13) != 0 ? word(boot + 0x13) : doubleWord(boot + 0x20);
    const long sectorsPerCluster = boot[0x0D];
    return sectorsPerCluster == 0 ? 0 : (totalSectors - g.dataStart / sectorSize) / sectorsPerCluster;
}

}  // namespace

bool isValidBootSector(const unsigned char* boot) {
    if (word(boot + 0x0B) != sectorSize || !isPowerOfTwo(boot[0x0D]) || boot[0x0D] > maxSectorsPerCluster)
        return false;
    // More clusters than 12 bits can number, and a FAT with room for 16 bits
    // each: the disk has a 16-bit FAT, which this program does not read.
    const Geometry g = computeGeometry(boot);
    const long clusters = dataClusters(boot, g);
    return clusters <= maxFat12Clusters || g.fatSize < 2 * (clusters + 2);
}

Geometry computeGeometry(const unsigned char* boot) {
    // A count of 0 reserved sectors still leaves the boot sector in front.
    const long reserved = std::max(1u, word(boot + 0x0E));
    const long fatCopies = boot[0x10], rootEntries = word(boot + 0x11), sectorsPerFat = word(boot + 0x16);
    Geometry g;
    g.fatSize = static_cast<unsigned>(sectorsPerFat) * sectorSize;
    g.fatStart = reserved * sectorSize;
    g.rootStart = g.fatStart + fatCopies * g.fatSize;
    g.dataStart = g.rootStart + rootEntries * 32;
    g.clusterSize = boot[0x0D] * sectorSize;
    // Fewer sectors than the system area wrap round in 16 bits; more clusters
    // than cluster numbers stop at the last number.
    g.highestCluster = static_cast<uint16_t>(std::min(dataClusters(boot, g) + 1, 0xFFFFL));
    return g;
}

bool openImage(const char* path) {
    image = std::fopen(path, "rb");
    if (!image) {
        reportSystemError(path);
        return false;
    }
    std::setvbuf(image, imageBuffer, _IOFBF, sizeof imageBuffer);
    imageSize = std::fseek(image, 0, SEEK_END) == 0 ? std::max(std::ftell(image), 0L) : 0;
    std::rewind(image);
    position = -1;  // the new stream's position is not the last one's
    // Short reads go unnoticed on purpose: what an image lacks reads as 0.
    std::fread(bootSector, 1, sizeof bootSector, image);
    if (!isValidBootSector(bootSector)) {
        std::printf("%s: %s does not seem to be a valid (MSX-DOS) diskimage\n", invocationName, path);
        closeImage();
        return false;
    }
    geometry = computeGeometry(bootSector);
    const size_t fatBytes = std::min<size_t>(geometry.fatSize, fatBytesUsed);
    fatBuffer = safeAlloc(fatBytes);
    fat = Fat{fatBuffer.get(), fatBytes};
    readAt(geometry.fatStart, fat.bytes, fat.size);
    std::printf("Diskimage: %s\n", path);
    return true;
}

const Geometry& imageGeometry() { return geometry; }

de decodeEntry(const unsigned char* raw) {
    de entry;
    std::memcpy(entry.name, raw, sizeof entry.name);
    std::memcpy(entry.ext, raw + 8, sizeof entry.ext);
    entry.attribute = raw[11];
    std::memcpy(entry.reserved, raw + 12, sizeof entry.reserved);
    entry.time = static_cast<uint16_t>(word(raw + 22));
    entry.date = static_cast<uint16_t>(word(raw + 24));
    entry.cluster = static_cast<uint16_t>(word(raw + 26));
    entry.size = doubleWord(raw + 28);
    return entry;
}

de readEntry(uint32_t index) {
    unsigned char raw[sizeof(de)] = {};
    readAt(geometry.rootStart + 32L * index, raw, sizeof raw);
    return decodeEntry(raw);
}

bool isDataCluster(uint16_t cluster) { return cluster >= 2 && cluster <= geometry.highestCluster; }

uint16_t nextCluster(uint16_t cluster) { return getFatEntry(fat, cluster); }

size_t readCluster(uint16_t cluster, unsigned char* buffer) {
    return readAt(geometry.dataStart + (cluster - 2L) * geometry.clusterSize, buffer, geometry.clusterSize);
}

uint32_t copyChain(uint16_t first, uint32_t size, FILE* out) {
    ++copyNumber;
    uint32_t remaining = size;
    for (uint16_t c = first; remaining != 0 && isDataCluster(c) && visitedBy[c] != copyNumber; c = nextCluster(c)) {
        visitedBy[c] = copyNumber;
        const size_t got = readCluster(c, clusterBuffer);
        const size_t wanted = std::min<uint32_t>(remaining, geometry.clusterSize);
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
