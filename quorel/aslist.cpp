// The listing of each source line in the last pass, its page control, and
// the symbol and area tables that end the listing or fill the symbol file.
#include "quorel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Formats of the listing by xflag: hexadecimal, octal, decimal.
struct listfmt {
    int perline;          // bytes on one listing line
    const char* byte;     // one byte
    const char* slot;     // an empty byte slot
    const char* value;    // a LIST_VALUE line up to the line number
    const char* valtail;  // its line number and text
    const char* addr;     // the address of a line
    const char* addrtail; // a LIST_BLOCK line after the address
    const char* cont;     // indent of a continuation line
    const char* symarea;  // area column of a symbol
    const char* symval;   // value of a defined symbol
    const char* symundef; // value of an undefined symbol
    const char* arnum;    // number of an area
    const char* arsize;   // size and flags of an area
};
constexpr listfmt listfmts[] = {
    {6, "%02X", "   ", "%18s%04X", "  %5u %s\n", " %04X", "%19s%5u %s\n", "%7s", " %2X ", "  %04X ", "  **** ",
     "  %2X ", "   size %4X   flags %X\n"},
    {4, "%03o", "    ", "%16s%06o", "  %5u %s\n", " %06o", "%17s%5u %s\n", "%9s", "%3o ", "%06o ", "****** ",
     " %3o ", "   size %6o   flags %o\n"},
    {4, "%03u", "    ", "%16s%05u", "   %5u %s\n", "  %05u", "%17s%5u %s\n", "%9s", "%3u ", " %05u ", " ***** ",
     " %3u ", "   size %5u   flags %u\n"},
};

const listfmt& fmt() { return listfmts[xflag >= 0 && xflag <= 2 ? xflag : 0]; }

void header(FILE* fp) {
    ++page;
    std::fprintf(fp, "\fPellux Assembler %s  (%s), page %u.\n", VERSION, cpu, static_cast<unsigned>(page));
    std::fprintf(fp, "%s\n", tb);
    std::fprintf(fp, "%s\n\n", stb);
    lop = 5;
}

unsigned u16(int v) { return static_cast<unsigned>(v) & 0xFFFF; }

void symentry(FILE* fp, const sym* s) {
    const listfmt& f = fmt();
    if (s->area)
        std::fprintf(fp, f.symarea, static_cast<unsigned>(s->area->number));
    else
        std::fputs("    ", fp);
    std::fprintf(fp, wflag ? "%-60.60s" : "%-8.8s", s->name);
    std::fputc(s->flags & SYM_ASSIGNED ? '=' : ' ', fp);
    if (s->type == SYM_UNDEFINED)
        std::fputs(f.symundef, fp);
    else
        std::fprintf(fp, f.symval, u16(s->value));
}

// The flag letters of a symbol; returns how many were written.
int symflags(FILE* fp, const sym* s) {
    int n = 0;
    if (s->flags & SYM_GLOBAL) n += std::fputc('G', fp) != EOF;
    if (s->area) n += std::fputc('R', fp) != EOF;
    if (s->type == SYM_UNDEFINED) n += std::fputc('X', fp) != EOF;
    return n;
}

}  // namespace

void slew(FILE* fp, int paginate) {
    if (lop++ >= 60 && paginate) header(fp);
}

void list2(int mark) {
    int c = ' ';
    if (fflag == 1) {
        if (mark & 0x8000) c = '`';
    } else if (fflag >= 2 && (mark & 0x8000)) {
        c = mark & REL_PCREL ? 'p' : 'r';
        if (mark & 0x4000) ++c;
    }
    std::fputc(c, lfp);
}

void list1(const uint8_t* bytes, const int* marks, int n, int fill) {
    const listfmt& f = fmt();
    int shown = std::min(n, f.perline);
    for (int i = 0; i < shown; ++i) {
        list2(marks[i]);
        std::fprintf(lfp, f.byte, bytes[i]);
    }
    if (fill)
        for (int i = shown; i < f.perline; ++i) std::fputs(f.slot, lfp);
}

void list() {
    if (!lfp || lmode == LIST_NONE) return;
    const char* name;
    line = linepos(&name);
    slew(lfp, pflag);

    const listfmt& f = fmt();
    char letters[2] = {' ', ' '};
    for (int i = 0; i < 2 && eb + i < ep; ++i) letters[i] = eb[i];
    std::fprintf(lfp, "%.2s", letters);

    switch (lmode) {
    case LIST_SOURCE:
        std::fprintf(lfp, "%24s%5u %s\n", "", static_cast<unsigned>(line), ib);
        break;
    case LIST_VALUE:
        std::fprintf(lfp, f.value, "", u16(laddr));
        std::fprintf(lfp, f.valtail, static_cast<unsigned>(line), ib);
        break;
    case LIST_ADDR:
    case LIST_BLOCK:
        if (lmode == LIST_ADDR) outchk(1000, 1000);
        std::fprintf(lfp, f.addr, u16(laddr));
        std::fprintf(lfp, f.addrtail, "", static_cast<unsigned>(line), ib);
        outdot();
        break;
    default: {
        std::fprintf(lfp, f.addr, u16(laddr));
        int n = static_cast<int>(cp - cb);
        list1(cb, cbt, n, 1);
        std::fprintf(lfp, " %5u %s\n", static_cast<unsigned>(line), ib);
        for (int i = f.perline; i < n; i += f.perline) {
            slew(lfp, 0);
            std::fprintf(lfp, f.cont, "");
            list1(cb + i, cbt + i, n - i, 0);
            std::fputc('\n', lfp);
        }
        break;
    }
    }
}

void lstsym(FILE* fp) {
    setname(stb, symtbl, NCPS);
    if (fp == tfp) page = 0;
    header(fp);

    int count = 0;
    for (sym* chain : symhash)
        for (sym* s = chain; s; s = s->next)
            if (s != &dot) ++count;
    sym** table = static_cast<sym**>(std::malloc(sizeof(sym*) * static_cast<size_t>(count > 0 ? count : 1)));
    if (!table) {
        std::fputs("Insufficient space to build Symbol Table.\n", fp);
        return;
    }
    int n = 0;
    for (sym* chain : symhash)
        for (sym* s = chain; s; s = s->next)
            if (s != &dot) table[n++] = s;
    std::stable_sort(table, table + n, [](const sym* a, const sym* b) {
        return std::strcmp(a->name, b->name) < 0;
    });

    for (int i = 0; i < n; ++i) {
        symentry(fp, table[i]);
        int letters = symflags(fp, table[i]);
        if (wflag) {
            std::fputc('\n', fp);
            ++lop;
            continue;
        }
        if (i % 3 != 2) {
            if (i != n - 1) {
                for (; letters < 4; ++letters) std::fputc(' ', fp);
                std::fputs("| ", fp);
            }
        } else {
            std::fputc('\n', fp);
            if (lop++ >= 60 && pflag) header(fp);
        }
    }
    if (!wflag) std::fputc('\n', fp);
    std::free(table);

    setname(stb, aretbl, NCPS);
    header(fp);
    const listfmt& f = fmt();
    for (int i = 0; i <= areap->number; ++i) {
        for (const area* a = areap; a; a = a->next) {
            if (a->number != i) continue;
            std::fprintf(fp, f.arnum, static_cast<unsigned>(a->number));
            std::fprintf(fp, wflag ? "%-40.40s" : "%-8.8s", a->name);
            std::fprintf(fp, f.arsize, u16(a->size), static_cast<unsigned>(a->flags));
        }
    }
}
