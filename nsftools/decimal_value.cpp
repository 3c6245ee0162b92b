#include "decimal_value.h"

#include <cctype>

int32_t readDecimal(const char* text)
{
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    // Accumulate the magnitude and stop growing it once it is past the range,
    // so that any number of digits is read in full without overflowing.
    constexpr int64_t beyond = int64_t{INT32_MAX} + 2;
    int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (magnitude < beyond) magnitude = magnitude * 10 + (*text - '0');
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}
