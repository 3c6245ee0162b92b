/*
 * Builds the output file name in a buffer that the caller sizes first: outputNameSize allows for
 * the longer of the given and the derived name, and nameOutput then writes one of them, bounded by
 * that size.
 */
#include "output_name.h"

#include <cstdio>
#include <cstring>

namespace {

// "_-2147483648.wav" and the ending zero, with room for a longer extension.
constexpr size_t suffixRoom = 32;

// Length of `name` without its extension.
size_t stemLength(const char* name)
{
    const char* extension = nullptr;
    for (const char* p = name; *p; ++p) {
        // A separator cancels any dot before it: in "my.songs/tune" the dot belongs to the folder,
        // so the whole name is the stem.
        if (*p == '/' || *p == '\\' || *p == ':')
            extension = nullptr;
        else if (*p == '.')
            extension = p;
    }
    return extension ? static_cast<size_t>(extension - name) : std::strlen(name);
}

}  // namespace

size_t outputNameSize(const char* input, const char* output)
{
    const size_t derived = std::strlen(input) + suffixRoom;
    const size_t given = output ? std::strlen(output) + 1 : 0;
    return derived > given ? derived : given;
}

void nameOutput(char* buffer, size_t size, const char* input, const char* output, int32_t songNo, const char* extension)
{
    if (output && *output) {
        std::snprintf(buffer, size, "%s", output);
        return;
    }
    const int stem = static_cast<int>(stemLength(input));
    std::snprintf(buffer, size, "%.*s_%d%s", stem, input, static_cast<int>(songNo), extension);
}
