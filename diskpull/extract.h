#pragma once

#include "de.h"

#include <string>

// Writes one directory entry to a host file in `folder` ("" for the current
// directory, otherwise a path ending in "/"): asks before replacing a file of
// that name, copies the chain, pads the file with zero bytes to a multiple of
// 256 bytes and gives it the entry's time.
void extractEntry(const de& entry, const std::string& folder);
