#include "directory.h"

#include "disk_image.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Who has claimed each cluster in this run: no directory chain may pass
// through a cluster that a directory or a file already holds.
enum Claim : unsigned char { Free = 0, FileCluster = 1, DirectoryCluster = 2 };
Claim claims[65536];

}  // namespace

std::vector<de> readRootDirectory() {
    // The walk of a run starts here, with no cluster claimed yet.
    std::fill(std::begin(claims), std::end(claims), Free);
    std::vector<de> entries;
    const Geometry& g = imageGeometry();
    for (uint32_t i = 0; g.rootStart + 32L * i < g.dataStart; ++i) entries.push_back(readEntry(i));
    return entries;
}

Subdirectory readSubdirectory(uint16_t first) {
    Subdirectory d{{}, first == 0 ? ChainEnd::Loops : ChainEnd::Complete};
    const unsigned clusterSize = imageGeometry().clusterSize;
    unsigned char buffer[maxClusterSize];
    for (uint16_t c = first; isDataCluster(c); c = nextCluster(c)) {
        if (claims[c] != Free) {
            d.end = claims[c] == DirectoryCluster ? ChainEnd::Loops : ChainEnd::RunsIntoFile;
            break;
        }
        claims[c] = DirectoryCluster;
        const size_t got = readCluster(c, buffer);
        // What the image lacks of the cluster reads as empty entries.
        std::memset(buffer + got, 0, clusterSize - got);
        for (unsigned at = 0; at < clusterSize; at += sizeof(de)) d.entries.push_back(decodeEntry(buffer + at));
        if (got < clusterSize) break;
    }
    return d;
}

void claimFileClusters(const de& file) {
    const unsigned clusterSize = imageGeometry().clusterSize;
    uint32_t remaining = file.size;
    // A cluster claimed before ends the walk: from there on the chain is the
    // same as the one that claimed it.
    for (uint16_t c = file.cluster; remaining != 0 && isDataCluster(c) && claims[c] == Free; c = nextCluster(c)) {
        claims[c] = FileCluster;
        remaining -= std::min(remaining, clusterSize);
    }
}
