// Formatted appending to a fixed character buffer that never overruns it:
// output that does not fit is cut off, and the text stays NUL-terminated.
//
// Formats are printf-like but only know what the listing uses: "%02X" and
// "%04X" (upper-case hexadecimal, at least that many digits), "%s", and
// literal text. Doing this by hand keeps the listing loop fast.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

class LineWriter {
public:
    // Writes from `at`, `room` characters available there including the NUL.
    LineWriter(char* at, std::size_t room) : at_(at), end_(room > 0 ? at + room - 1 : at) {
        if (room > 0) *at_ = '\0';
    }

    template <typename... Values>
    void print(const char* format, Values... values) {
        const std::array<Value, sizeof...(Values) + 1> list{Value(values)..., Value(0u)};
        std::size_t next = 0;
        for (const char* f = format; *f; ++f) {
            if (f[0] != '%') {
                put(*f);
                continue;
            }
            const Value& v = list[next < sizeof...(Values) ? next++ : sizeof...(Values)];
            if (f[1] == 's') {
                for (const char* s = v.text ? v.text : ""; *s; ++s) put(*s);
                f += 1;
            } else {
                hex(v.number, f[2] - '0');  // "%02X" or "%04X"
                f += 3;
            }
        }
        *at_ = '\0';
    }

private:
    struct Value {
        unsigned number = 0;
        const char* text = nullptr;
        template <typename T>
            requires std::is_integral_v<T>
        Value(T n) : number(static_cast<unsigned>(n)) {}
        Value(const char* s) : text(s) {}
    };

    void put(char c) {
        if (at_ < end_) *at_++ = c;
    }

    void hex(unsigned value, int digits) {
        char reversed[8];
        int n = 0;
        do {
            reversed[n++] = "0123456789ABCDEF"[value & 0xF];
            value >>= 4;
        } while (value != 0 || n < digits);
        while (n > 0) put(reversed[--n]);
    }

    char* at_;
    char* end_;
};
