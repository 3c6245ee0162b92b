#pragma once

#include "de.h"

constexpr int patternSize = 11;  // 8 name bytes, then 3 extension bytes

// Turns a wildcard such as "*.bas" or "game?.com" into an 11-byte
// pattern by the MSX-DOS rules: letters upper-cased, "*" fills the rest of the
// name or extension with "?", "." ends the name, the rest is blank.
void buildPattern(const char* wildcard, unsigned char* pattern);

// True when every byte of the entry's name and extension equals the
// pattern's or the pattern has "?" there. The entry is taken as stored.
bool matchesPattern(const unsigned char* pattern, const de& entry);
