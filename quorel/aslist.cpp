// The listing of each source line in the last pass, its page control, and
// the symbol and area tables that end the listing or fill the symbol file.
#include "quorel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A number field: leading blanks, then the number in `width` columns.
struct numfield {
    int lead;
    int width;
    char pad;
};

// The listing's layout by opt.xflag: hexadecimal, octal, decimal. The blank
// widths keep the line number in column 27 on every kind of line.
struct listfmt {
    int radix;
    int perline;         // bytes on one listing line
    int bytewidth;       // digits of one byte
    numfield addr;       // address of a LIST_BLOCK or LIST_CODE line
    int addrgap;         // blanks between it and the line number
    int valuelead;       // blanks before the value of a LIST_VALUE line
    numfield value;
    int valuegap;
    int contlead;        // indent of a continuation line
    numfield symarea;    // area column of a symbol, followed by a blank
    numfield symval;     // value of a defined symbol, followed by a blank
    const char* symundef;
    numfield arnum;      // number of an area, followed by a blank
    int arsize;          // digits of an area's size
    const bytedigits* bytes;
};
constexpr listfmt listfmts[] = {
    {16, 6, 2, {1, 4, '0'}, 19, 18, {0, 4, '0'}, 2, 7, {1, 2, ' '}, {2, 4, '0'}, "  **** ", {2, 2, ' '}, 4, &hexbytes},
    {8, 4, 3, {1, 6, '0'}, 17, 16, {0, 6, '0'}, 2, 9, {0, 3, ' '}, {0, 6, '0'}, "****** ", {1, 3, ' '}, 6, &octbytes},
    {10, 4, 3, {2, 5, '0'}, 17, 16, {0, 5, '0'}, 3, 9, {0, 3, ' '}, {1, 5, '0'}, " ***** ", {1, 3, ' '}, 5, &decbytes},
};

const listfmt& fmt() { return listfmts[opt.xflag >= 0 && opt.xflag <= 2 ? opt.xflag : 0]; }

textout* text = nullptr;  // the stream being written

// A number field in any radix and width, out of line: put() takes the
// common one inline.
[[gnu::noinline]] char* putany(char* q, const numfield& f, unsigned v) {
    return putnum(putblanks(q, f.lead), v, fmt().radix, f.width, f.pad);
}

// A 16-bit value in four hexadecimal digits, the address of most listing
// lines and the value of most symbols, is the digits of two entries of the
// byte table, copied inline.
inline char* put(char* q, const numfield& f, unsigned v) {
    if (f.width != 4 || f.pad != '0' || v > 0xFFFF || fmt().radix != 16) return putany(q, f, v);
    q = putblanks(q, f.lead);
    std::memcpy(q, hexbytes.text[v >> 8].data() + 1, 2);
    std::memcpy(q + 2, hexbytes.text[v & 0xFF].data() + 1, 2);
    return q + 4;
}

// A number field through the stream being written.
void put(const numfield& f, unsigned v) { text->commit(put(text->reserve(f.lead + f.width + 12), f, v)); }

unsigned u16(int v) { return static_cast<unsigned>(v) & 0xFFFF; }

// The line number of the last listing line, kept as text right-aligned
// at END with blanks before it: lines mostly follow one another, and
// counting up in the text is cheaper than converting every number.
struct linenumber {
    static constexpr int END = 16;
    unsigned value = 0;
    int digits = 1;
    char text[END + 16] = "               0";
};
linenumber lastline;

// The line number in five columns or as many as it needs. 16 bytes are
// copied whatever the width, which the room reserved for a line allows.
char* putline(char* q, unsigned v) {
    linenumber& n = lastline;
    if (v == n.value + 1) {
        int i = linenumber::END - 1;
        while (n.text[i] == '9') n.text[i--] = '0';
        n.text[i] = n.text[i] == ' ' ? '1' : static_cast<char>(n.text[i] + 1);
        n.digits = std::max(n.digits, linenumber::END - i);
    } else {
        char digits[16];
        n.digits = static_cast<int>(putnum(digits, v, 10, 0, ' ') - digits);
        std::memset(n.text, ' ', linenumber::END);
        std::memcpy(n.text + linenumber::END - n.digits, digits, static_cast<size_t>(n.digits));
    }
    n.value = v;
    int width = std::max(n.digits, 5);
    std::memcpy(q, n.text + linenumber::END - width, 16);
    return q + width;
}

// The line number and the source text that end a listing line.
char* tail(char* q, int gap) {
    q = putline(putblanks(q, gap), static_cast<unsigned>(line));
    *q++ = ' ';
    size_t len = std::strlen(ib);
    if (len <= textout::LINEROOM / 2) {
        std::memcpy(q, ib, len);
        q += len;
    } else {
        // A long line is written whole, past the room reserved for a line.
        text->commit(q);
        text->write(ib, len);
        q = text->reserve(textout::LINEROOM);
    }
    *q++ = '\n';
    return q;
}

void header(FILE* fp) {
    ++page;
    textout& t = textof(fp);
    t.str("\fPellux Assembler ");
    t.str(VERSION);
    t.str("  (");
    t.str(cpu);
    t.str("), page ");
    t.num(static_cast<unsigned>(page), 10, 0, ' ');
    t.str(".\n");
    t.str(tb);
    t.ch('\n');
    t.str(stb);
    t.str("\n\n");
    t.done();
    lop = 5;
}

char* symentry(char* q, const sym* s) {
    const listfmt& f = fmt();
    if (s->area) {
        q = put(q, f.symarea, static_cast<unsigned>(s->area->number));
        *q++ = ' ';
    } else {
        q = putblanks(q, 4);
    }
    q = putfield(q, s->name, opt.wflag ? 60 : 8);
    *q++ = s->flags & SYM_ASSIGNED ? '=' : ' ';
    if (s->type == SYM_UNDEFINED) {
        size_t len = std::strlen(f.symundef);
        std::memcpy(q, f.symundef, len);
        return q + len;
    }
    q = put(q, f.symval, u16(s->value));
    *q++ = ' ';
    return q;
}

// The flag letters of a symbol; `letters` is set to how many were written.
char* symflags(char* q, const sym* s, int& letters) {
    letters = 0;
    for (auto [on, letter] : {std::pair{(s->flags & SYM_GLOBAL) != 0, 'G'}, std::pair{s->area != nullptr, 'R'},
                              std::pair{s->type == SYM_UNDEFINED, 'X'}}) {
        if (!on) continue;
        *q++ = letter;
        ++letters;
    }
    return q;
}

void areatable(FILE* fp) {
    const listfmt& f = fmt();
    text = &textof(fp);
    for (int i = 0; i <= areap->number; ++i) {
        const area* a = areanumber(i);
        put(f.arnum, static_cast<unsigned>(a->number));
        text->ch(' ');
        text->field(a->name, opt.wflag ? 40 : 8);
        text->str("   size ");
        text->num(u16(a->size), f.radix, f.arsize, ' ');
        text->str("   flags ");
        text->num(static_cast<unsigned>(a->flags), f.radix, 0, ' ');
        text->ch('\n');
        text->done();
    }
}

// The one-character relocation mark of a listed byte.
char relmark(int mark) {
    char c = ' ';
    if (opt.fflag == 1) {
        if (mark & 0x8000) c = '`';
    } else if (opt.fflag >= 2 && (mark & 0x8000)) {
        c = mark & REL_PCREL ? 'p' : 'r';
        if (mark & 0x4000) ++c;
    }
    return c;
}

// A symbol with the first eight bytes of its name as one number: numbers
// in order are names in strcmp order, up to the eighth byte.
struct sortkey {
    uint64_t prefix;
    const sym* s;
};

uint64_t nameprefix(const char* name) {
    uint64_t k = 0;
    int i = 0;
    for (; i < 8 && name[i]; ++i) k = k << 8 | static_cast<unsigned char>(name[i]);
    return i == 8 ? k : k << (8 * (8 - i));
}

}  // namespace

void resetlisting() {
    text = nullptr;
    lastline = linenumber{};
}

void slew(FILE* fp, int paginate) {
    if (lop++ >= 60 && paginate) header(fp);
}

char* list2(char* q, int mark) {
    *q = relmark(mark);
    return q + 1;
}

// The bytes after their relocation marks (-f, -ff), out of line: the
// registers this takes would otherwise be saved on every call of list1.
[[gnu::noinline]] static char* markedbytes(char* q, const uint8_t* bytes, const int* marks, int n,
                                           const bytedigits& d) {
    for (int i = 0; i < n; ++i) q = putbyte(list2(q, marks[i]), bytes[i], d, false);
    return q;
}

char* list1(char* q, const uint8_t* bytes, const int* marks, int n, int fill) {
    const listfmt& f = fmt();
    const bytedigits& d = *f.bytes;
    int shown = std::min(n, f.perline);
    // A filled line of bytes is blanked whole first and the bytes are
    // written over it.
    char* end = q + f.perline * (f.bytewidth + 1);
    if (fill) putblanks(q, static_cast<int>(end - q));
    // Without -f every mark is a blank, the one the byte table puts first.
    if (opt.fflag == 0)
        for (int i = 0; i < shown; ++i) q = putbyte(q, bytes[i], d, true);
    else
        q = markedbytes(q, bytes, marks, shown, d);
    return fill ? end : q;
}

// The line is written into room reserved for it, up to the line feed.
void list() {
    if (!lfp || lmode == LIST_NONE) return;
    text = &textof(lfp);
    const char* name;
    line = linepos(&name);
    slew(lfp, opt.pflag);

    const listfmt& f = fmt();
    char* q = text->reserve(textout::LINEROOM);
    *q++ = ep > eb ? eb[0] : ' ';
    *q++ = ep > eb + 1 ? eb[1] : ' ';

    switch (lmode) {
    case LIST_SOURCE:
        q = tail(q, 24);
        break;
    case LIST_VALUE:
        q = tail(put(putblanks(q, f.valuelead), f.value, u16(laddr)), f.valuegap);
        break;
    case LIST_ADDR:
    case LIST_BLOCK:
        if (lmode == LIST_ADDR) outchk(1000, 1000);
        q = tail(put(q, f.addr, u16(laddr)), f.addrgap);
        outdot();
        break;
    default: {
        int n = static_cast<int>(cp - cb);
        q = tail(list1(put(q, f.addr, u16(laddr)), cb, cbt, n, 1), 1);
        for (int i = f.perline; i < n; i += f.perline) {
            text->commit(q);
            slew(lfp, 0);
            q = text->reserve(textout::LINEROOM);
            q = list1(putblanks(q, f.contlead), cb + i, cbt + i, n - i, 0);
            *q++ = '\n';
        }
        break;
    }
    }
    text->commit(q);
    text->done();
}

void listunshown() {
    if (!lfp) return;
    if (lmode == LIST_ADDR) outchk(1000, 1000);
    if (lmode == LIST_ADDR || lmode == LIST_BLOCK) outdot();
}

void lstsym(FILE* fp) {
    setname(stb, symtbl, NCPS);
    if (fp == tfp) page = 0;
    header(fp);
    text = &textof(fp);

    const std::vector<sym*>& symbols = symbollist();
    int count = static_cast<int>(symbols.size()) - 1;  // all but "."
    sortkey* table = static_cast<sortkey*>(std::malloc(sizeof(sortkey) * static_cast<size_t>(count > 0 ? count : 1)));
    if (!table) {
        text->str("Insufficient space to build Symbol Table.\n");
        return;
    }
    int n = 0;
    for (sym* s : symbols)
        if (s != &dot) table[n++] = sortkey{nameprefix(s->name), s};
    // Names in the table are distinct, so the order is fully determined.
    std::sort(table, table + n, [](const sortkey& a, const sortkey& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return std::strcmp(a.s->name, b.s->name) < 0;
    });

    // Each entry is written into room reserved for it.
    for (int i = 0; i < n; ++i) {
        int letters;
        char* q = symflags(symentry(text->reserve(textout::LINEROOM), table[i].s), table[i].s, letters);
        if (opt.wflag) {
            *q++ = '\n';
            text->commit(q);
            text->done();
            ++lop;
            continue;
        }
        if (i % 3 != 2) {
            if (i != n - 1) {
                q = putblanks(q, 4 - letters);
                *q++ = '|';
                *q++ = ' ';
            }
            text->commit(q);
        } else {
            *q++ = '\n';
            text->commit(q);
            text->done();
            if (lop++ >= 60 && opt.pflag) header(fp);
        }
    }
    if (!opt.wflag) text->ch('\n');
    text->done();
    std::free(table);

    setname(stb, aretbl, NCPS);
    header(fp);
    areatable(fp);
}
