// One object module as the assembler wrote it: its areas, its global
// symbols and its text records with their relocation entries, kept as found
// in the file until placement.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Relocation mode bits of an R line entry.
constexpr int REL_BYTE = 0x01;
constexpr int REL_SYMBOL = 0x02;
constexpr int REL_PCREL = 0x04;
constexpr int REL_BYTESEL = 0x08;
constexpr int REL_HIGH = 0x80;
constexpr int REL_KNOWN = REL_BYTE | REL_SYMBOL | REL_PCREL | REL_BYTESEL | REL_HIGH;

// Area flags of an A line.
constexpr int AREA_OVR = 0x04;
constexpr int AREA_ABS = 0x08;
constexpr int AREA_PAG = 0x10;
constexpr int AREA_KNOWN = AREA_OVR | AREA_ABS | AREA_PAG;

// An S line: a global symbol defined (Def) or referenced (Ref) here.
struct ObjSymbol {
    std::string name;
    bool defined = false;
    int area = -1;  // index of the A line it follows; -1 before the first
    uint16_t value = 0;
};

// An A line.
struct ObjArea {
    std::string name;
    uint16_t size = 0;
    int flags = 0;
};

// One entry of an R line; `offset` counts the two address bytes of its T
// line, as the file does.
struct ObjReloc {
    uint8_t mode = 0;
    uint8_t offset = 0;
    uint16_t index = 0;  // area, or symbol with REL_SYMBOL
};

// A T line and its R line. The data bytes (after the address) and the
// entries live in the module's pools.
struct ObjText {
    int line = 0;  // line number of the T line
    int area = 0;
    uint16_t address = 0;
    uint32_t data = 0, count = 0;    // into Module::bytes
    uint32_t reloc = 0, nreloc = 0;  // into Module::relocs
};

struct Module {
    std::string file;
    std::string name;   // the M line, empty when there is none
    bool hilo = false;  // high byte first (XH, QH, DH)
    std::vector<ObjSymbol> symbols;
    std::vector<ObjArea> areas;
    std::vector<ObjText> text;
    std::vector<uint8_t> bytes;
    std::vector<ObjReloc> relocs;

    // The module's name for messages: the M line, else the file.
    const std::string& label() const { return name.empty() ? file : name; }
};

// Reads the object file `file` whose contents are `bytes` into `m`. Returns
// an empty text, or "FILE:LINE: what was wrong".
std::string readObject(const std::string& file, std::string_view bytes, Module& m);
