// The command line both programs share: option words, their values, and the
// input word that ends the reading.
#pragma once

#include <cstdint>
#include <span>

#include <wavora/tunebox.h>

// What an option letter sets.
enum class Field { Rate, Time, SongNo, SyncType, Output };

struct Option {
    char letter;
    Field field;
};

// Numbers are 0 when not given (sync type: 1); names are null when not given.
struct Settings {
    int32_t rate = 0;
    int32_t time = 0;
    int32_t songNo = 0;
    int32_t syncType = TUNEBOX_SYNC_VSYNC;
    const char* output = nullptr;
    const char* input = nullptr;  // null: no input word, so print the usage
};

// Reads the words after the program name from left to right, a later option
// overriding an earlier one, up to the first word that is none of `options`:
// that is the input, and the words after it are not looked at. An option is
// its first two characters; its value is the rest of the word or, when
// nothing follows, the next word.
Settings readCommandLine(int argc, char** argv, std::span<const Option> options);
