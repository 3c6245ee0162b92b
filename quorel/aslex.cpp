// Source lines and the character scanner over the current line ib.
#include "quorel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Source files are read a block at a time; each open file has its block.
struct block {
    char data[16384];
    size_t pos = 0;
    size_t end = 0;
};
block srcblock[NINPUT];
block incblock[MAXINC];

// The lines of each source file as the first pass read them, each ended by
// a NUL: the later passes take them from memory instead of reading the
// file again. A file whose lines come to more than KEEPLIMIT bytes is read
// again in every pass.
constexpr size_t KEEPLIMIT = size_t{64} << 20;
// The kept length of a line of this many characters or more, which is
// measured again when the line is used.
constexpr size_t LONGLINE = 255;

// A name in an expression of a kept line, and the symbol the first pass
// found for it: the same text is the same symbol in every pass, so the
// later passes take it from here instead of looking the name up again.
struct namerecord {
    uint32_t offset;  // of the name in text
    uint32_t length;  // of the name as scanned
    sym* symbol;
};

struct keptlines {
    std::vector<char> text;
    std::vector<uint8_t> lengths;    // of each line, without its NUL; LONGLINE: at least that
    std::vector<namerecord> names;   // in the order the first pass met them
    size_t pos = 0;                  // of the next line in text, in the later passes
    size_t next = 0;                 // the number of the next line
    size_t recalled = 0;             // the first record not yet passed in this pass
    bool whole = true;               // every line read so far is in text
};
keptlines kept[NINPUT];

// The kept lines that hold the current line, and the offset of the line in
// their text; none for a line of an include file or of a file not kept.
keptlines* linekept = nullptr;
size_t lineoffset = 0;

// A line that does not lie whole in its file's block is gathered here.
std::vector<char> linebuf;

// Before the first pass: room for the lines of the file, which take at
// most one byte more than the file (the last line's end).
void startkeeping(FILE* fp, keptlines& k) {
    k = keptlines{};
    if (std::fseek(fp, 0, SEEK_END) != 0) return;
    long size = std::ftell(fp);
    std::rewind(fp);
    if (size < 0) return;
    size_t need = static_cast<size_t>(size) + 1;
    if (need > KEEPLIMIT) {
        k.whole = false;
        return;
    }
    k.text.reserve(need);
    // Room for a line and a name in expressions per 16 bytes of the file,
    // more than most sources need: growing these lists would copy them and
    // touch fresh memory each time, while room never written costs nothing.
    k.lengths.reserve(need / 16);
    k.names.reserve(need / 16);
}

// Keeps the line of len characters and its NUL.
void keep(keptlines& k, const char* line, size_t len) {
    if (k.text.size() + len + 1 > KEEPLIMIT) {
        k.whole = false;
        std::vector<char>().swap(k.text);
        std::vector<uint8_t>().swap(k.lengths);
        std::vector<namerecord>().swap(k.names);
        return;
    }
    lineoffset = k.text.size();
    k.text.insert(k.text.end(), line, line + len + 1);
    k.lengths.push_back(static_cast<uint8_t>(std::min(len, LONGLINE)));
}

// The next kept line, or false at the end of the file.
bool keptline(keptlines& k) {
    if (k.next >= k.lengths.size()) return false;
    ib = k.text.data() + k.pos;
    lineoffset = k.pos;
    size_t len = k.lengths[k.next++];
    if (len == LONGLINE) len = std::strlen(ib);
    k.pos += len + 1;
    return true;
}

// Reads one physical line, through its line feed, and points ib at it with
// the line feed, and then a carriage return before it, removed; a line
// that holds a NUL ends there. len is the length of the line. A line that
// lies whole in the block is ended in place.
bool readline(FILE* fp, block& b, size_t& len) {
    char* from = b.data + b.pos;
    char* nl = static_cast<char*>(std::memchr(from, '\n', b.end - b.pos));
    if (nl) {
        *nl = 0;
        b.pos += static_cast<size_t>(nl - from) + 1;
        ib = from;
    } else {
        linebuf.assign(from, b.data + b.end);
        for (;;) {
            b.pos = 0;
            b.end = std::fread(b.data, 1, sizeof b.data, fp);
            if (b.end == 0) break;
            nl = static_cast<char*>(std::memchr(b.data, '\n', b.end));
            size_t k = nl ? static_cast<size_t>(nl - b.data) : b.end;
            linebuf.insert(linebuf.end(), b.data, b.data + k);
            if (nl) {
                b.pos = k + 1;
                break;
            }
        }
        if (!nl && linebuf.empty()) return false;
        linebuf.push_back(0);
        ib = linebuf.data();
    }
    size_t n = std::strlen(ib);
    if (n > 0 && ib[n - 1] == '\r') ib[--n] = 0;
    len = n;
    return true;
}

void setafn(const char* name, int part) {
    std::strcpy(afn, name);
    afp = part;
}

}  // namespace

void resetscanner() {
    for (block& b : srcblock) b.pos = b.end = 0;
    for (block& b : incblock) b.pos = b.end = 0;
    for (keptlines& k : kept) k = keptlines{};
    linekept = nullptr;
    lineoffset = 0;
    linebuf.clear();
}

int getline() {
    size_t len;
    for (;;) {
        if (incfil >= 0) {
            if (readline(inc[incfil].fp, incblock[incfil], len)) {
                linekept = nullptr;
                ++inc[incfil].line;
                return 1;
            }
            std::fclose(inc[incfil].fp);
            inc[incfil].fp = nullptr;
            incblock[incfil] = block{};
            --incfil;
            if (incfil >= 0)
                setafn(inc[incfil].name, inc[incfil].part);
            else
                setafn(src[cfile].name, src[cfile].part);
            lop = 60;
            continue;
        }
        keptlines& k = kept[cfile];
        if (pass > 0 && k.whole ? keptline(k) : readline(src[cfile].fp, srcblock[cfile], len)) {
            if (pass == 0 && k.whole) keep(k, ib, len);
            linekept = k.whole ? &k : nullptr;
            ++src[cfile].line;
            return 1;
        }
        if (++cfile > inpfil) return 0;
        setafn(src[cfile].name, src[cfile].part);
        src[cfile].line = 0;
    }
}

void setline(char* text) {
    ib = text;
    linekept = nullptr;
}

void rewindsources() {
    for (int i = 0; i <= inpfil; ++i) {
        if (pass == 0) startkeeping(src[i].fp, kept[i]);
        kept[i].pos = 0;
        kept[i].next = 0;
        kept[i].recalled = 0;
        if (kept[i].whole) continue;
        std::rewind(src[i].fp);
        srcblock[i] = block{};
    }
}

sym* recallname(const char* p, const char** end) {
    if (pass == 0 || !linekept) return nullptr;
    keptlines& k = *linekept;
    size_t offset = lineoffset + static_cast<size_t>(p - ib);
    // The records are in the order in which the first pass met the names,
    // which the later passes meet in the same order: they step forward
    // through them, and past each one recalled. A name read again after a
    // step back lies behind and is looked up as usual.
    while (k.recalled < k.names.size() && k.names[k.recalled].offset < offset) ++k.recalled;
    if (k.recalled == k.names.size() || k.names[k.recalled].offset != offset) return nullptr;
    const namerecord& r = k.names[k.recalled++];
    *end = p + r.length;
    return r.symbol;
}

void keepname(const char* p, const char* end, sym* s) {
    if (pass != 0 || !linekept) return;
    linekept->names.push_back(
        namerecord{static_cast<uint32_t>(lineoffset + static_cast<size_t>(p - ib)), static_cast<uint32_t>(end - p), s});
}

int get() {
    if (*ip == 0) return 0;
    return *ip++ & 0x7F;
}

void unget(int ch) {
    if (ch && ip != ib) --ip;
}

int endline() {
    int c = peeknb();
    if (c == 0 || c == ';') return 0;
    ++ip;
    return c;
}

int more() {
    int c = peeknb();
    return c != 0 && c != ';';
}

namespace {

// 1 for each byte that reads as a letter or a digit, which go on a name.
const std::array<uint8_t, 256> namebytes = [] {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = (ctype[b & 0x7F] & (CT_LETTER | CT_DIGIT)) != 0;
    return t;
}();

// Stores the token that begins with ch (or the next non-blank letter when ch
// is negative) and goes on while characters continue it: letters and
// digits for a name, any character of a class for getst. The scan runs on
// ip directly; it stops where get() would hand out a character that does
// not continue the token, and steps over it exactly as get() and unget()
// would.
template <bool name>
void gettoken(char* id, int ch) {
    if (ch < 0) {
        ch = getnb();
        if (!(ctype[ch] & CT_LETTER)) qerr();
    }
    auto continues = [](unsigned char b) -> bool {
        return name ? namebytes[b] != 0 : ctype[b & 0x7F] != 0;
    };
    const unsigned char* q = reinterpret_cast<const unsigned char*>(ip);
    const unsigned char* end = q;
    while (continues(*end)) ++end;
    size_t n = static_cast<size_t>(end - q);
    // The characters that fit are stored; the rest of a longer token is
    // only stepped over.
    size_t stored = std::min(n, static_cast<size_t>(NCPS - 2));
    id[0] = static_cast<char>(ch);
    for (size_t i = 0; i < stored; ++i) id[1 + i] = static_cast<char>(q[i] & 0x7F);
    id[1 + stored] = 0;
    ip = const_cast<char*>(pastnul(reinterpret_cast<const char*>(q + n)));
}

}  // namespace

void getid(char* id, int ch) { gettoken<true>(id, ch); }

const char* nameend(const char* p) {
    while (namebytes[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

void getst(char* id, int ch) { gettoken<false>(id, ch); }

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
        if (inc[i].line != 0) {
            *name = inc[i].name;
            return inc[i].line;
        }
    }
    *name = src[cfile].name;
    return src[cfile].line;
}
