// The linked program: the areas of all modules merged by name and placed,
// the global symbols resolved, and the memory image that the text records
// fill. Each stage adds its messages to `errors`; a stage runs only when the
// ones before it found nothing wrong.
#pragma once

#include "object.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

// One module's part of an area.
struct AreaPart {
    int module = 0;
    int local = 0;      // index of the area among the module's A lines
    uint32_t base = 0;  // where the part lands; 0 in an absolute area
    uint32_t size = 0;
};

// An area of the output: every A line of that name.
struct LinkArea {
    std::string name;
    int flags = 0;
    bool absolute = false;
    std::vector<AreaPart> parts;  // in the order of the command line
    uint32_t base = 0;            // absolute areas: the lowest address written
    uint32_t size = 0;            // absolute areas: up to the highest address written
};

// A global symbol with a definition.
struct Global {
    std::string name;
    uint16_t value = 0;
    int module = -1;  // -1: defined by -g
    int area = -1;    // index into Link::areas; -1 for an absolute value
};

struct Link {
    std::vector<Module> modules;
    std::map<std::string, uint16_t> areaBases;  // -a
    std::map<std::string, uint16_t> symbolValues;  // -g

    std::vector<LinkArea> areas;                // _CODE first, then in order of first appearance
    std::vector<std::vector<int>> areaOf;       // module, local area -> index into areas
    std::vector<std::vector<uint32_t>> partBase;  // module, local area -> base of its part
    std::unordered_map<std::string, Global> globals;
    std::vector<std::vector<uint16_t>> symbolValue;  // module, S line -> value

    std::array<uint8_t, 0x10000> image{};
    std::vector<bool> written = std::vector<bool>(0x10000);

    std::vector<std::string> errors;

    // What a file name stands for in messages: the module and its file.
    std::string moduleName(int module) const;
};

// Merges the areas of every module and gives each part its base.
void placeAreas(Link& link);
// Defines the global symbols and resolves every reference.
void resolveGlobals(Link& link);
// Puts the text records into the image, applying every relocation entry, and
// checks what the image holds: areas past 0xFFFF, overlaps, paged areas.
void relocate(Link& link);
