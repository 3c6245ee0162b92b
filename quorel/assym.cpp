// The symbol table, the keyword table, the area list and the name pool.
#include "quorel.h"

#include <cstdlib>
#include <cstring>

int hash(const char* name, int exact) {
    int h = 0;
    for (const char* p = name; *p; ++p) {
        int c = *p & 0x7F;
        h += exact ? static_cast<unsigned char>(*p) : ccase[c];
    }
    return h & (NHASH - 1);
}

int symeq(const char* a, const char* b, int exact) {
    for (;; ++a, ++b) {
        bool same = exact ? *a == *b : ccase[*a & 0x7F] == ccase[*b & 0x7F];
        if (!same) return 0;
        if (*a == 0) return 1;
    }
}

sym* lookup(const char* name) {
    int h = hash(name, zflag);
    for (sym* s = symhash[h]; s; s = s->next)
        if (symeq(name, s->name, zflag)) return s;
    sym* s = static_cast<sym*>(newrec(sizeof(sym)));
    *s = sym{symhash[h], nullptr, strsto(name), SYM_UNDEFINED, 0, nullptr, 0, 0};
    symhash[h] = s;
    return s;
}

mne* mlookup(const char* name) {
    for (mne* m = mnehash[hash(name, 0)]; m; m = m->next)
        if (symeq(name, m->name, 0)) return m;
    return nullptr;
}

area* alookup(const char* name) {
    for (area* a = areap; a; a = a->next)
        if (symeq(name, a->name, 0)) return a;
    return nullptr;
}

void* newrec(size_t n) {
    void* p = std::malloc(n);
    if (!p) {
        std::fputs("Out of space!\n", stderr);
        asexit(3);
    }
    return p;
}

const char* strsto(const char* s) {
    int n = static_cast<int>(std::strlen(s)) + 1;
    if (n > bytes) {
        // Names are short; an oversized one gets a chunk of its own.
        int chunk = n > POOLCHUNK ? n : POOLCHUNK;
        pnext = static_cast<char*>(newrec(chunk));
        bytes = chunk;
    }
    char* copy = pnext;
    std::memcpy(copy, s, n);
    pnext += n;
    bytes -= n;
    return copy;
}

void syminit() {
    for (mne*& chain : mnehash) chain = nullptr;
    for (mne* m = mnetab;; ++m) {
        int h = hash(m->name, 0);
        m->next = mnehash[h];
        mnehash[h] = m;
        if (m->flags & TABLE_END) break;
    }
    for (sym*& chain : symhash) chain = nullptr;
    for (sym* s = presym;; ++s) {
        int h = hash(s->name, zflag);
        s->next = symhash[h];
        symhash[h] = s;
        if (s->flags & TABLE_END) break;
    }
    codearea.next = nullptr;
    areap = &codearea;
}

void symglob() {
    for (sym* chain : symhash)
        for (sym* s = chain; s; s = s->next)
            if (s->type == SYM_UNDEFINED) s->flags |= SYM_GLOBAL;
}

void allglob() {
    for (sym* chain : symhash)
        for (sym* s = chain; s; s = s->next)
            if (s != &dot && s->type == SYM_DEFINED) s->flags |= SYM_GLOBAL;
}
