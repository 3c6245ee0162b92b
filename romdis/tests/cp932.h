// Test-side conversion of UTF-8 text to code page 932 through the system's
// iconv program, independent of the program's own conversion.
#pragma once

#include <string>

// The Shift_JIS bytes that `iconv -f UTF-8 -t CP932` makes of the text.
std::string cp932(const std::string& utf8);
