#pragma once

#include "de.h"

// Writes one directory entry to a host file in the current directory: asks
// before replacing a file of that name, copies the chain, pads the file with
// zero bytes to a multiple of 256 bytes and gives it the entry's time.
void extractEntry(const de& entry);
