// Register tables: address ranges of console and cartridge registers with
// the names that the annotator writes into a line's comment.
#pragma once

#include "opcode_table.h"

#include <cstdint>

struct RegisterRange {
    uint16_t low;     // first address of the register or window
    uint16_t high;    // last address; equal to low for a single register
    uint32_t access;  // AccessRead | AccessWrite, or AccessWrite alone
    const char* name; // absent in the record that ends a table
};

inline constexpr uint32_t ReadWrite = AccessRead | AccessWrite;
inline constexpr uint32_t WriteOnly = AccessWrite;

constexpr RegisterRange rw(uint16_t low, uint16_t high, const char* name) { return {low, high, ReadWrite, name}; }
constexpr RegisterRange rw(uint16_t address, const char* name) { return rw(address, address, name); }
constexpr RegisterRange wo(uint16_t low, uint16_t high, const char* name) { return {low, high, WriteOnly, name}; }
constexpr RegisterRange wo(uint16_t address, const char* name) { return wo(address, address, name); }
inline constexpr RegisterRange endOfTable{0xFFFF, 0, 0, nullptr};

// Index of the console table in registerTables, and the mapper list's end.
inline constexpr int consoleTableIndex = 256;

extern const RegisterRange pcEngineConsoleTable[];
extern const RegisterRange famicomConsoleTable[];
extern const RegisterRange genericBankTable[];

// The mappers with a table of their own, by mapper number.
struct MapperTable {
    int number;
    const RegisterRange* table;
};
extern const MapperTable mapperTables[30];

// Table k for 0 <= k <= 256: k < 256 is a mapper number (with its own table
// or genericBankTable); 256 is the console table of the current CpuMode.
const RegisterRange* registerTables(int k);
