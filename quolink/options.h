// The command line.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Options {
    std::string hexFile, binFile, mapFile, symFile;
    std::map<std::string, uint16_t> areaBases;     // -a AREA=ADDR
    std::map<std::string, uint16_t> symbolValues;  // -g SYMBOL=VALUE
    uint8_t fill = 0xFF;
    std::vector<std::string> objects;  // as they will be opened: ".o" added where no extension
};

extern const char* const usageText;

// Reads argv into `o`. Returns an empty text, or what was wrong.
std::string parseOptions(int argc, char** argv, Options& o);

// The name with its extension replaced by (or, without one, given) `ext`.
std::string withExtension(const std::string& name, const std::string& ext, bool replace);
