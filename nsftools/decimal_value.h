// Reads option values as decimal integers the way the standard conversion
// does, but without its undefined overflow.
#pragma once

#include <cstdint>

// Leading blanks and one sign are allowed; reading stops at the first
// character that is not a digit; no digits give 0. Values beyond the 32-bit
// range are held at its nearest end.
int32_t readDecimal(const char* text);
