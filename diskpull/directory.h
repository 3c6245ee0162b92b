#pragma once

#include "de.h"

#include <cstdint>
#include <vector>

// The entries of the root directory, in order, to the end of its area.
std::vector<de> readRootDirectory();

// How the chain of a subdirectory ended.
enum class ChainEnd {
    Complete,      // on an end-of-chain value, or where the image ends
    Loops,         // at a cluster of a directory read before, itself included
    RunsIntoFile,  // at a cluster of a file
};

struct Subdirectory {
    std::vector<de> entries;  // those read up to the end of the chain
    ChainEnd end;
};

// Reads the subdirectory whose chain starts at `first`, claiming its clusters
// for it. First cluster 0 stands for the root directory, so that is a loop.
Subdirectory readSubdirectory(uint16_t first);

// Claims the clusters of a file's chain, as many as its size needs, so that no
// directory read later takes the file's data for entries.
void claimFileClusters(const de& file);
