// The symbol table, the keyword table, the area list and the name pool.
#include "quorel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The hash by which symbols are indexed. It is taken over the name with
// bit 5 of every byte set, which makes the two cases of a letter alike, so
// that it serves with and without case sensitivity, and with bit 7 clear,
// so that a name hashes alike in the source line and as stored. All
// characters but the last are mixed eight bytes at a time (the last word
// overlapping the one before it, so that no byte past the name is read);
// the last character is added after that, times a small stride, so that
// names that differ only in it (lab1, lab2, ...) sit near each other in the
// index but not in one run, which would make the runs of such names merge
// and lengthen the probes of an open-addressed index.
uint32_t namehash(const char* name, size_t len) {
    if (len == 0) return 0;
    constexpr uint64_t fold = 0x2020202020202020u;
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu;
    const size_t n = len - 1;  // all but the last
    uint64_t m = n;
    auto mix = [&m](uint64_t w) { m = (m ^ ((w & low7) | fold)) * 0x9E3779B97F4A7C15u; };
    if (n >= 8) {
        uint64_t w;
        for (size_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(&w, name + i, 8);
            mix(w);
        }
        std::memcpy(&w, name + n - 8, 8);
        mix(w);
    } else if (n >= 4) {
        uint32_t lo, hi;
        std::memcpy(&lo, name, 4);
        std::memcpy(&hi, name + n - 4, 4);
        mix(uint64_t{hi} << 32 | lo);
    } else {
        uint64_t w = 0;
        for (size_t i = 0; i < n; ++i) w = w << 8 | static_cast<unsigned char>(name[i]);
        mix(w);
    }
    // A product carries differences only upwards: the high half is mixed
    // down before it is taken.
    m ^= m >> 29;
    m *= 0xBF58476D1CE4E5B9u;
    m ^= m >> 32;
    return static_cast<uint32_t>(m) + ((static_cast<unsigned char>(name[n]) & 0x7Fu) | 0x20u) * 17u;
}

// A name's hash and length, by which the index finds it.
struct namekey {
    uint32_t hash;
    uint32_t len;
};

namekey keyof(const char* name) {
    size_t len = std::strlen(name);
    return namekey{namehash(name, len), static_cast<uint32_t>(len)};
}

// The symbol table symhash: an open-addressed index of the symbols by name,
// where hash chains would grow long in a big program. A slot keeps the
// record's namekey, so that a probe rarely looks at a name. Names are
// compared without regard to case unless `exact` (-z) is given. The order
// in which the object file lists global symbols, once that of a walk of 64
// chains, is worked out by globalsyms from hash().
class symboltable {
public:
    void clear() {
        slots_.assign(1024, slot{});
        used_ = 0;
    }

    sym* find(const char* name, namekey k, int exact) const {
        for (size_t i = k.hash & mask();; i = (i + 1) & mask()) {
            const slot& e = slots_[i];
            if (!e.r || (e.code == k.hash && e.len == k.len && samename(name, e.r->name, k.len, exact))) return e.r;
        }
    }

    // A record whose name is already indexed takes the place of the older
    // one.
    void insert(sym* r, namekey k, int exact) {
        size_t i = k.hash & mask();
        for (; slots_[i].r; i = (i + 1) & mask()) {
            const slot& e = slots_[i];
            if (e.code == k.hash && e.len == k.len && samename(r->name, e.r->name, k.len, exact)) {
                slots_[i].r = r;
                return;
            }
        }
        slots_[i] = slot{k.hash, k.len, r};
        if (2 * ++used_ > slots_.size()) grow();
    }

private:
    struct slot {
        uint32_t code = 0;
        uint32_t len = 0;
        sym* r = nullptr;
    };

    // Whether the name a of length len, whose bytes may have bit 7 set, is
    // the stored name b: byte for byte, or through ccase unless `exact`.
    // Names are mostly spelled alike, so the bytes are compared before
    // their folds.
    static bool samename(const char* a, const char* b, size_t len, int exact) {
        if (samebytes(a, b, len)) return true;
        if (exact) return false;
        for (size_t i = 0; i < len; ++i)
            if (ccase[a[i] & 0x7F] != ccase[b[i] & 0x7F]) return false;
        return true;
    }

    // The len bytes at a, without bit 7, equal those at b. They are
    // compared in words of eight or four bytes, the last word overlapping
    // the one before it, so that no byte past the names is read.
    template <class Word>
    static bool samewords(const char* a, const char* b, size_t len) {
        constexpr Word low7 = static_cast<Word>(0x7F7F7F7F7F7F7F7Fu);
        Word x, y;
        for (size_t i = 0; i + sizeof(Word) < len; i += sizeof(Word)) {
            std::memcpy(&x, a + i, sizeof x);
            std::memcpy(&y, b + i, sizeof y);
            if ((x & low7) != y) return false;
        }
        std::memcpy(&x, a + len - sizeof x, sizeof x);
        std::memcpy(&y, b + len - sizeof y, sizeof y);
        return (x & low7) == y;
    }

    static bool samebytes(const char* a, const char* b, size_t len) {
        if (len >= 8) return samewords<uint64_t>(a, b, len);
        if (len >= 4) return samewords<uint32_t>(a, b, len);
        for (size_t i = 0; i < len; ++i)
            if ((a[i] & 0x7F) != b[i]) return false;
        return true;
    }

    size_t mask() const { return slots_.size() - 1; }

    void grow() {
        std::vector<slot> bigger(slots_.size() * 2);
        size_t m = bigger.size() - 1;
        for (const slot& e : slots_) {
            if (!e.r) continue;
            size_t i = e.code & m;
            while (bigger[i].r) i = (i + 1) & m;
            bigger[i] = e;
        }
        slots_.swap(bigger);
    }

    std::vector<slot> slots_ = std::vector<slot>(1024);
    size_t used_ = 0;
};

symboltable symhash;

// The keyword table mnehash, an index of the entries of mnetab by their
// characters, folded and packed into one word: no
// keyword is longer than a word, and a lookup builds the word of a name
// from a few loads, where hashing the name and comparing it byte by byte
// would cost several times more on every statement. A character is folded
// by clearing bit 7 and setting bit 5, which makes the two cases of a
// letter alike and, among the characters of names, nothing else.
class keywordtable {
public:
    static constexpr size_t MAXLEN = 8;

    void clear() { slots_.fill(slot{}); }

    // A keyword whose name is already indexed takes the place of the older
    // one.
    void insert(mne* m) {
        uint64_t w = packed(m->name, std::strlen(m->name));
        size_t i = start(w);
        while (slots_[i].m && slots_[i].word != w) i = (i + 1) % slots_.size();
        slots_[i] = slot{w, m};
    }

    mne* find(const char* name, size_t len) const {
        if (len == 0 || len > MAXLEN) return nullptr;
        uint64_t w = packed(name, len);
        for (size_t i = start(w);; i = (i + 1) % slots_.size())
            if (!slots_[i].m || slots_[i].word == w) return slots_[i].m;
    }

private:
    struct slot {
        uint64_t word = 0;
        mne* m = nullptr;
    };

    // The len (1 to 8) characters at p, folded, in the low bytes of a word;
    // only those bytes are read.
    static uint64_t packed(const char* p, size_t len) {
        uint64_t w;
        if (len >= 4) {
            uint32_t lo, hi;
            std::memcpy(&lo, p, 4);
            std::memcpy(&hi, p + len - 4, 4);
            w = lo | uint64_t{hi} << (8 * (len - 4));
        } else {
            // The first, the middle and the last of one to three bytes.
            auto at = [p](size_t i) { return uint64_t{static_cast<unsigned char>(p[i])} << (8 * i); };
            w = at(0) | at(len / 2) | at(len - 1);
        }
        uint64_t used = len == MAXLEN ? ~uint64_t{0} : (uint64_t{1} << (8 * len)) - 1;
        return ((w & 0x7F7F7F7F7F7F7F7Fu) | 0x2020202020202020u) & used;
    }

    size_t start(uint64_t w) const { return static_cast<size_t>((w * 0x9E3779B97F4A7C15u) >> 56); }

    std::array<slot, 256> slots_{};  // twice the keywords and more
};

keywordtable mnehash;

// Every symbol in order of creation, for the walks over all of them.
std::vector<sym*> symbols;

// The newest local symbol of each scope and number, as a walk of the
// scope's chain would find it first, for the locals that are no longer the
// newest of their scope: that one is at the head of the chain, and most
// scopes have no other.
std::unordered_map<uintptr_t, locsym*> olderlocal;

// Records and names share one pool, taken from the heap a chunk at a time
// and given back only by resettables. Each block taken from the heap begins
// with a pointer to the one taken before it.
struct namepool {
    void* blocks = nullptr;  // the newest block taken from the heap
    char* pnext = nullptr;   // next free byte of the current chunk
    int bytes = 0;           // bytes left in the current chunk
};
namepool pool;

// n bytes of a fresh block from the heap, after the pointer to the block
// before it.
void* heapblock(size_t n) {
    constexpr size_t head = alignof(std::max_align_t);
    char* p = static_cast<char*>(std::malloc(head + n));
    if (!p) outofspace();
    std::memcpy(p, &pool.blocks, sizeof pool.blocks);
    pool.blocks = p;
    return p + head;
}

// A fresh chunk for the pool; the rest of the old one is left unused.
void newchunk() {
    pool.pnext = static_cast<char*>(heapblock(POOLCHUNK));
    pool.bytes = POOLCHUNK;
}

uintptr_t localkey(const sym* scope, uint32_t n) { return reinterpret_cast<uintptr_t>(scope) * 256 + n; }

// Areas by folded name and by number.
std::unordered_map<std::string, area*> areanames;
std::vector<area*> areas;

std::string foldname(const char* name) {
    std::string key;
    for (const char* p = name; *p; ++p) key += ccase[*p & 0x7F];
    return key;
}

}  // namespace

int hash(const char* name, int exact) {
    int h = 0;
    for (const char* p = name; *p; ++p) {
        int c = *p & 0x7F;
        h += exact ? static_cast<unsigned char>(*p) : ccase[c];
    }
    return h & (NHASH - 1);
}

namespace {

// A new symbol of the stored name and its key.
sym* newsym(const char* name, namekey k) {
    // The name is stored right after its record, where a lookup reads both.
    sym* s = static_cast<sym*>(newrec(sizeof(sym)));
    *s = sym{nullptr, strsto(name), SYM_UNDEFINED, 0, nullptr, 0, 0};
    symhash.insert(s, k, opt.zflag);
    symbols.push_back(s);
    return s;
}

}  // namespace

sym* lookup(const char* name) {
    namekey k = keyof(name);
    if (sym* s = symhash.find(name, k, opt.zflag)) return s;
    return newsym(name, k);
}

sym* lookupat(const char* name, size_t len) {
    namekey k{namehash(name, len), static_cast<uint32_t>(len)};
    if (sym* s = symhash.find(name, k, opt.zflag)) return s;
    char id[NCPS];
    for (size_t i = 0; i < len; ++i) id[i] = static_cast<char>(name[i] & 0x7F);
    id[len] = 0;
    return newsym(id, k);
}

mne* mlookup(const char* name) { return mnehash.find(name, std::strlen(name)); }

mne* mlookupat(const char* name, size_t len) { return mnehash.find(name, len); }

area* alookup(const char* name) {
    auto it = areanames.find(foldname(name));
    return it == areanames.end() ? nullptr : it->second;
}

area* newarea(const char* name, int32_t flags) {
    area* a = static_cast<area*>(newrec(sizeof(area)));
    *a = area{areap, strsto(name), areap->number + 1, 0, flags};
    areap = a;
    areanames.emplace(foldname(a->name), a);
    areas.push_back(a);
    return a;
}

area* areanumber(int number) { return areas[static_cast<size_t>(number)]; }

locsym* findlocal(const sym* scope, uint32_t n) {
    if (n > 255) return nullptr;
    // The newest local of the scope is most often the one sought.
    if (!scope->locals) return nullptr;
    if (scope->locals->number == n) return scope->locals;
    auto it = olderlocal.find(localkey(scope, n));
    return it == olderlocal.end() ? nullptr : it->second;
}

locsym* newlocal(sym* scope, uint32_t n) {
    locsym* l = static_cast<locsym*>(newrec(sizeof(locsym)));
    *l = locsym{scope->locals, static_cast<uint8_t>(n % 256), 0, dot.area, dot.value};
    // The head it replaces is the newest local of its number. An entry
    // goes stale only when a newer local of its number becomes the head,
    // which findlocal looks at first and which takes the entry once it is
    // replaced in turn.
    if (scope->locals) olderlocal[localkey(scope, scope->locals->number)] = scope->locals;
    scope->locals = l;
    return l;
}

void outofspace() {
    std::fputs("Out of space!\n", stderr);
    asexit(3);
}

void* newrec(size_t n) {
    constexpr uintptr_t align = alignof(std::max_align_t);
    uintptr_t skip = (align - reinterpret_cast<uintptr_t>(pool.pnext) % align) % align;
    if (n + skip > static_cast<size_t>(pool.bytes)) {
        // A big record gets a block of its own; the pool goes on as it is.
        if (n > POOLCHUNK / 4) return heapblock(n);
        newchunk();
        skip = 0;
    }
    void* p = pool.pnext + skip;
    pool.pnext += skip + n;
    pool.bytes -= static_cast<int>(skip + n);
    return p;
}

const char* strsto(const char* s) {
    size_t n = std::strlen(s) + 1;
    char* copy;
    if (n > static_cast<size_t>(pool.bytes) && n > POOLCHUNK / 4) {
        copy = static_cast<char*>(heapblock(n));
    } else {
        if (n > static_cast<size_t>(pool.bytes)) newchunk();
        copy = pool.pnext;
        pool.pnext += n;
        pool.bytes -= static_cast<int>(n);
    }
    std::memcpy(copy, s, n);
    return copy;
}

void resettables() {
    for (void* b = pool.blocks; b;) {
        void* before;
        std::memcpy(&before, b, sizeof before);
        std::free(b);
        b = before;
    }
    pool = namepool{};
    symhash.clear();
    mnehash.clear();
    symbols.clear();
    olderlocal.clear();
    areanames.clear();
    areas.clear();
}

void syminit() {
    mnehash.clear();
    for (mne* m = mnetab;; ++m) {
        mnehash.insert(m);
        if (m->flags & TABLE_END) break;
    }
    symhash.clear();
    symbols.clear();
    for (sym* s = presym;; ++s) {
        symhash.insert(s, keyof(s->name), opt.zflag);
        symbols.push_back(s);
        if (s->flags & TABLE_END) break;
    }
    codearea.next = nullptr;
    areap = &codearea;
    areanames.clear();
    areanames.emplace(foldname(codearea.name), &codearea);
    areas.assign(1, &codearea);
}

const std::vector<sym*>& symbollist() { return symbols; }

std::vector<sym*> globalsyms() {
    // By hash() value, and newest first among the symbols of one value.
    std::vector<sym*> chains[NHASH];
    for (auto s = symbols.rbegin(); s != symbols.rend(); ++s)
        if ((*s)->flags & SYM_GLOBAL) chains[hash((*s)->name, opt.zflag)].push_back(*s);
    std::vector<sym*> globals;
    for (const auto& chain : chains) globals.insert(globals.end(), chain.begin(), chain.end());
    return globals;
}

void symglob() {
    for (sym* s : symbols)
        if (s->type == SYM_UNDEFINED) s->flags |= SYM_GLOBAL;
}

void allglob() {
    for (sym* s : symbols)
        if (s != &dot && s->type == SYM_DEFINED) s->flags |= SYM_GLOBAL;
}
