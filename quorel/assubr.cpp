// Error letters of the current line and their report on standard error.
#include "quorel.h"

#include <cstring>

void err(int ch) {
    ++aserr;
    if (!std::memchr(eb, ch, static_cast<size_t>(ep - eb)) && ep < eb + NERR) *ep++ = static_cast<char>(ch);
    if (ch == 'q') throw jump_env{};
}

void qerr() {
    err('q');
    throw jump_env{};  // not reached: err abandons the line on "q"
}

void aerr() { err('a'); }

void rerr() { err('r'); }

const char* geterr(int ch) {
    for (const char* const* m = errors; *m; ++m)
        if ((*m)[1] == ch) return *m;
    return nullptr;
}

void diag() {
    for (const char* p = eb; p < ep; ++p) {
        const char* msg = geterr(*p);
        if (!msg) continue;
        const char* name;
        int n = linepos(&name);
        std::fprintf(stderr, "%s:%d: Error: %s\n", name, n, msg);
    }
}
