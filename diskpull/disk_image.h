#pragma once

#include "de.h"

#include <cstdint>
#include <cstdio>

constexpr unsigned sectorSize = 512;         // the only sector size read
constexpr unsigned maxSectorsPerCluster = 64;
constexpr unsigned maxClusterSize = maxSectorsPerCluster * sectorSize;

// Where things lie on the disk, derived once from the boot sector.
struct Geometry {
    unsigned fatSize;         // bytes of one FAT copy, as the boot sector gives it
    long fatStart;            // byte offset of the first FAT copy, behind the reserved sectors
    long rootStart;           // byte offset of the root directory
    long dataStart;           // byte offset of cluster 2, just behind the root directory
    unsigned clusterSize;     // bytes per cluster: 512 to 32768
    uint16_t highestCluster;  // highest cluster number a chain may visit
};

// The test an image must pass: 512 bytes per sector, a power of two from 1
// to 64 sectors per cluster, and no sign of a 16-bit FAT (more than 4084
// clusters with a FAT large enough to number them in 16 bits).
bool isValidBootSector(const unsigned char* boot);
// The reserved sectors (at least the boot sector itself), the FAT copies and
// the root directory, in that order, then the data area.
Geometry computeGeometry(const unsigned char* boot);

// Opens the image, reads its boot sector and first FAT and prints the
// "Diskimage:" line. False, with the message printed and nothing left open,
// for a file that cannot be opened or is no image this program handles.
bool openImage(const char* path);
const Geometry& imageGeometry();
// An entry from its 32 bytes as they lie on the disk.
de decodeEntry(const unsigned char* raw);
// Root directory entry `index`; bytes beyond the end of the image read as 0.
de readEntry(uint32_t index);
// True for the cluster numbers that lie in the data area: 2 .. highest cluster.
bool isDataCluster(uint16_t cluster);
// The FAT entry of a cluster: the next cluster of its chain, if any.
uint16_t nextCluster(uint16_t cluster);
// Reads a data cluster whole into `buffer` (cluster size bytes) and returns
// how many bytes the image had of it.
size_t readCluster(uint16_t cluster, unsigned char* buffer);
// Writes the data of the chain that starts at `first` to `out`, `size` bytes
// at most, and returns how many of them it could not copy. The chain ends on
// a cluster number outside 2 .. highest cluster, on a cluster it has already
// visited, or where the image ends before the bytes the file still needs.
uint32_t copyChain(uint16_t first, uint32_t size, FILE* out);
void closeImage();
