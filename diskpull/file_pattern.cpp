/*
 * Compiles a wildcard into 11 fixed bytes, which matchesPattern then compares position by position
 * with an entry's stored name and extension, so padding blanks count like letters.
 */
#include "file_pattern.h"

namespace {

constexpr int nameSize = 8;

unsigned char upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c; }

}  // namespace

void buildPattern(const char* wildcard, unsigned char* pattern) {
    int k = 0;
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(wildcard); k < patternSize; ++s) {
        if (*s == '\0') {
            while (k < patternSize) pattern[k++] = ' ';
            return;
        }
        if (*s == '*') {
            // Writing before testing lets a star at position 8 fill the extension: "*.*" gives
            // eleven "?", "*" alone eight and three blanks.
            do pattern[k++] = '?';
            while (k != nameSize && k != patternSize);
        } else if (*s == '.') {
            while (k < nameSize) pattern[k++] = ' ';
        } else {
            pattern[k++] = upper(*s);
        }
    }
}

bool matchesPattern(const unsigned char* pattern, const de& entry) {
    for (int k = 0; k < patternSize; ++k) {
        const unsigned char stored = k < nameSize ? entry.name[k] : entry.ext[k - nameSize];
        if (pattern[k] != '?' && pattern[k] != stored) return false;
    }
    return true;
}
