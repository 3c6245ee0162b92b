// Source lines and the character scanner over the line buffer ib.
#include "quorel.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Source files are read a block at a time; each open file has its block.
struct block {
    char data[16384];
    size_t pos = 0;
    size_t end = 0;
};
block srcblock[NINPUT];
block incblock[MAXINC];

// Reads what fgets would: at most NLINE - 1 bytes, through the first line
// end. Returns the count; 0 at the end of the file.
size_t readbytes(FILE* fp, block& b) {
    size_t n = 0;
    while (n < NLINE - 1) {
        if (b.pos == b.end) {
            b.pos = 0;
            b.end = std::fread(b.data, 1, sizeof b.data, fp);
            if (b.end == 0) break;
        }
        const char* from = b.data + b.pos;
        size_t k = std::min(static_cast<size_t>(NLINE - 1) - n, b.end - b.pos);
        const void* nl = std::memchr(from, '\n', k);
        if (nl) k = static_cast<size_t>(static_cast<const char*>(nl) - from) + 1;
        std::memcpy(ib + n, from, k);
        n += k;
        b.pos += k;
        if (nl) break;
    }
    return n;
}

// Reads one line of at most NLINE - 1 characters into ib, without its line
// end; a longer physical line comes out in pieces.
bool readline(FILE* fp, block& b) {
    size_t got = readbytes(fp, b);
    if (got == 0) return false;
    ib[got] = 0;
    size_t n = std::strlen(ib);
    if (n > 0 && ib[n - 1] == '\n') ib[--n] = 0;
    if (n > 0 && ib[n - 1] == '\r') ib[--n] = 0;
    return true;
}

void setafn(const char* name, int part) {
    std::strcpy(afn, name);
    afp = part;
}

}  // namespace

int getline() {
    for (;;) {
        if (incfil >= 0) {
            if (readline(ifp[incfil], incblock[incfil])) {
                ++incline[incfil];
                return 1;
            }
            std::fclose(ifp[incfil]);
            ifp[incfil] = nullptr;
            incblock[incfil] = block{};
            --incfil;
            if (incfil >= 0)
                setafn(incfn[incfil], incfp[incfil]);
            else
                setafn(srcfn[cfile], srcfp[cfile]);
            lop = 60;
            continue;
        }
        if (readline(sfp[cfile], srcblock[cfile])) {
            ++srcline[cfile];
            return 1;
        }
        if (++cfile > inpfil) return 0;
        setafn(srcfn[cfile], srcfp[cfile]);
        srcline[cfile] = 0;
    }
}

void rewindsources() {
    for (int i = 0; i <= inpfil; ++i) {
        std::rewind(sfp[i]);
        srcblock[i] = block{};
    }
}

int get() {
    if (*ip == 0) return 0;
    return *ip++ & 0x7F;
}

void unget(int ch) {
    if (ch && ip != ib) --ip;
}

// Bytes that read as a blank or a tab.
constexpr std::array<bool, 256> blanks = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = (c & 0x7F) == ' ' || (c & 0x7F) == '\t';
    return t;
}();

// The scan runs on ip directly and ends as the last get() would: past the
// character it returns, unless that is the end of the line.
int getnb() {
    const char* p = ip;
    while (blanks[static_cast<unsigned char>(*p)]) ++p;
    int c = *p & 0x7F;
    if (*p) ++p;
    ip = const_cast<char*>(p);
    return c;
}

int endline() {
    int c = getnb();
    if (c == 0 || c == ';') {
        unget(c);
        return 0;
    }
    return c;
}

int more() {
    int c = getnb();
    unget(c);
    return c != 0 && c != ';';
}

namespace {

// Stores the token that begins with ch (or the next non-blank letter when ch
// is negative) and goes on while characters have one of the classes `cont`.
// Returns the namehash of what it stored, worked out on the way.
uint32_t gettoken(char* id, int ch, uint8_t cont) {
    if (ch < 0) {
        ch = getnb();
        if (!(ctype[ch] & CT_LETTER)) qerr();
    }
    char* p = id;
    char* end = id + NCPS - 1;
    *p++ = static_cast<char>(ch);
    uint32_t h = namestep(0, ch);
    // The scan runs on ip directly; it stops where get() would hand out a
    // character outside `cont`, and steps over it exactly as get() and
    // unget() would.
    const char* q = ip;
    int c;
    while ((c = *q & 0x7F, ctype[c] & cont)) {
        if (p < end) {
            *p++ = static_cast<char>(c);
            h = namestep(h, c);
        }
        ++q;
    }
    if (c == 0 && *q != 0) ++q;  // a byte that reads as NUL is consumed
    ip = const_cast<char*>(q);
    *p = 0;
    return h;
}

}  // namespace

uint32_t getidhash(char* id, int ch) { return gettoken(id, ch, CT_LETTER | CT_DIGIT); }

void getid(char* id, int ch) { gettoken(id, ch, CT_LETTER | CT_DIGIT); }

void getst(char* id, int ch) { gettoken(id, ch, 0xFF); }

int getmap(int d) {
    int c = get();
    if (c == 0) qerr();
    if (c == d) return -1;
    if (c != '\\') return c;
    c = get();
    switch (c) {
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    default: break;
    }
    if (c >= '0' && c <= '7') {
        int v = c - '0';
        for (int n = 1; n < 3; ++n) {
            c = get();
            if (!(c >= '0' && c <= '7')) {
                unget(c);
                break;
            }
            v = v * 8 + c - '0';
        }
        return v;
    }
    return c;
}

int linepos(const char** name) {
    for (int i = incfil; i >= 0; --i) {
        if (incline[i] != 0) {
            *name = incfn[i];
            return incline[i];
        }
    }
    *name = srcfn[cfile];
    return srcline[cfile];
}
