// Naming the output after the input.
#pragma once

#include <cstddef>
#include <cstdint>

// Room `nameOutput` needs for these names in its buffer.
size_t outputNameSize(const char* input, const char* output);

// Writes the output name into `buffer`: `output` when it is given and not
// empty, otherwise `input` with its extension replaced by "_<songNo>" and
// `extension` (".wav"). The extension starts at the last "." after the last
// "/", "\" or ":"; a name without one gets the suffix appended.
void nameOutput(char* buffer, size_t size, const char* input, const char* output, int32_t songNo,
                const char* extension);
