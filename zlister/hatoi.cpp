/*
 * Turns hexadecimal text into a number: hatoi() asks digitValue() about each character and shifts
 * in those that are not -1.
 */
#include "hatoi.h"

namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

uint32_t hatoi(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    uint32_t value = 0;
    for (; *text; ++text)
        if (const int digit = digitValue(*text); digit >= 0) value = value * 16 + static_cast<uint32_t>(digit);
    return value;
}
