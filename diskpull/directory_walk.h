#pragma once

#include "de.h"

#include <string>
#include <vector>

// Which entries a run extracts.
struct Selection {
    const unsigned char* patterns;  // patternCount patterns of patternSize bytes each
    int patternCount;
    bool all;        // no wildcard on the command line: every file
    bool recursive;  // "-r": subdirectories into host folders as well
};

// Extracts the selected files of one directory, in directory order, into
// `folder` ("" for the current directory, otherwise a path ending in "/"),
// and with "-r" each subdirectory into a folder of its own. `depth` counts
// the directories above this one.
void extractDirectory(const std::vector<de>& entries, const Selection& selection, const std::string& folder,
                      int depth);
