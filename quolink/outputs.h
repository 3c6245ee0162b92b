// The output files, each made whole in memory from the linked program.
#pragma once

#include "link.h"

#include <cstdint>
#include <string>
#include <vector>

// Intel HEX: data records of at most 16 bytes in address order, each within
// a run of written bytes, then the end record.
std::string intelHex(const Link& link);
// The bytes from the lowest to the highest address written, gaps filled.
std::string binaryImage(const Link& link, uint8_t fill);
// Areas with their parts, global symbols by name and by address.
std::string mapFile(const Link& link);
// One "BB:AAAA NAME" line a global symbol, by address.
std::string symbolFile(const Link& link);

// The global symbols to show, .__.ABS. left out, sorted by name, or by
// address and then name.
std::vector<const Global*> sortedSymbols(const Link& link, bool byAddress);
