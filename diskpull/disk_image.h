#pragma once

#include "de.h"

#include <cstdint>
#include <cstdio>

constexpr unsigned sectorSize = 512;
constexpr unsigned clusterSize = 1024;  // two sectors, the only layout accepted

// Where things lie on the disk, derived once from the boot sector.
struct Geometry {
    unsigned fatSize;         // bytes of the first FAT copy, read into memory
    int32_t rootStart;        // byte offset of the root directory
    int32_t dataStart;        // byte offset of cluster 2, just behind the root directory
    uint16_t highestCluster;  // highest cluster number a chain may visit
};

// The one test an image must pass: 512 bytes per sector, 2 sectors per cluster.
bool isValidBootSector(const unsigned char* boot);
// The layout always has one reserved sector, so the first FAT is at sector 1.
Geometry computeGeometry(const unsigned char* boot);

// Opens the image, reads its boot sector and first FAT and prints the
// "Diskimage:" line. Returns only on success: a file that cannot be opened
// or is no image this program handles ends the run with status 2.
void openImage(const char* path);
const Geometry& imageGeometry();
// Root directory entry `index`; bytes beyond the end of the image read as 0.
de readEntry(uint32_t index);
// Writes the data of the chain that starts at `first` to `out`, `size` bytes
// at most, and returns how many of them it could not copy. The chain ends on
// a cluster number outside 2 .. highest cluster, on a cluster it has already
// visited, or where the image ends before the bytes the file still needs.
uint32_t copyChain(uint16_t first, uint32_t size, FILE* out);
void closeImage();
