// Formatted appending to a fixed character buffer that never overruns it:
// output that does not fit is cut off, and the text stays NUL-terminated.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

class LineWriter {
public:
    // Writes from `at`, `room` characters available there including the NUL.
    LineWriter(char* at, std::size_t room) : at_(at), room_(room) {
        if (room_ > 0) *at_ = '\0';
    }

    void print(const char* format, ...) {
        if (room_ <= 1) return;
        va_list args;
        va_start(args, format);
        const int wrote = std::vsnprintf(at_, room_, format, args);
        va_end(args);
        if (wrote < 0) return;
        const std::size_t used = static_cast<std::size_t>(wrote) < room_ ? static_cast<std::size_t>(wrote) : room_ - 1;
        at_ += used;
        room_ -= used;
    }

private:
    char* at_;
    std::size_t room_;
};
