// The settings of one run and the reading of the command-line options.
#pragma once

#include "register_tables.h"

#include <cstdint>

inline constexpr int maxMappers = 8;

struct DisasmOptions {
    int32_t start = -1;      // address of the first loaded byte; -1: not given
    int64_t length = 0;      // bytes to read: the file size unless "-l" says
    int64_t offset = 0;      // file position of the first byte read
    bool noteTables = false; // "-t"
    int mapperCount = 0;
    // Mapper numbers in the order given, then consoleTableIndex.
    int mappers[maxMappers + 1] = {consoleTableIndex};
};

// Reads a hexadecimal number the way the "%x" conversion of sscanf does:
// leading white space, an optional sign and an optional 0x prefix, then
// digits up to the first character that is not one. False when there is no
// digit. The value wraps in 32 bits.
bool scanHex(const char* text, uint32_t& value);

// Reads the options argv[first] to argv[argc - 1] into `options`. Undefined
// options and mapper numbers beyond the eighth are reported on standard
// error; "-m" selects Famicom mode.
void readOptions(int argc, char** argv, int first, DisasmOptions& options);
