// The expression evaluator: 16-bit unsigned arithmetic over absolute,
// relocatable and external operands.
#include "quorel.h"

#include <algorithm>
#include <array>

namespace {

// Folds a result to 16 bits with bit 15 copied upwards.
int32_t fold(uint32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

uint32_t low16(int32_t v) { return static_cast<uint16_t>(v); }

// A local symbol reference n$ of the current scope, n already read.
void localref(struct expr* e, uint32_t n) {
    e->mode = 1;
    if (const locsym* l = findlocal(symp, n)) {
        e->base = l->area;
        e->value = l->value;
    } else {
        err('u');
    }
}

// The value of each byte as a digit, bit 7 ignored; 99 for a byte that is
// no digit in any radix. Indexed by the byte itself, which spares the
// masking on every digit of a number.
constexpr std::array<uint8_t, 256> digitvalues = [] {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        int c = b & 0x7F;
        if (c >= '0' && c <= '9')
            t[static_cast<size_t>(b)] = static_cast<uint8_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            t[static_cast<size_t>(b)] = static_cast<uint8_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            t[static_cast<size_t>(b)] = static_cast<uint8_t>(c - 'A' + 10);
        else
            t[static_cast<size_t>(b)] = 99;
    }
    return t;
}();

// The digits of radix r (2, 8, 10 or 16) at ip. The scan stops where get()
// would hand out a non-digit and steps over it exactly as get() and unget()
// would.
void number(struct expr* e, int r) {
    e->mode = 1;
    uint32_t v = 0;
    const char* p = ip;
    for (int d; (d = digit(*p, r)) >= 0; ++p) v = v * static_cast<uint32_t>(r) + static_cast<uint32_t>(d);
    e->value = fold(v);
    ip = const_cast<char*>(pastnul(p));
}

int prefixradix(int c) {
    switch (c) {
    case 'b': case 'B': return 2;
    case 'o': case 'O': case 'q': case 'Q': return 8;
    case 'd': case 'D': return 10;
    case 'h': case 'H': case 'x': case 'X': return 16;
    default: return 0;
    }
}

// The symbol of the name that begins at p, and its end: the name is looked
// up where it stands in the line, so that only a new symbol needs a copy of
// it. Out of line, since the later passes mostly recall the symbol instead,
// on a path that is kept short.
[[gnu::noinline]] sym* findname(const char* p, const char** end) {
    *end = nameend(p + 1);
    sym* s = lookupat(p, std::min(static_cast<size_t>(*end - p), static_cast<size_t>(NCPS - 1)));
    keepname(p, *end, s);
    return s;
}

// The name that begins at ip.
void symbolref(struct expr* e) {
    const char* end;
    sym* s = recallname(ip, &end);
    if (!s) s = findname(ip, &end);
    ip = const_cast<char*>(pastnul(end));
    e->mode = 1;
    if (s->type != SYM_UNDEFINED) {
        e->mode = s->type;
        e->value = s->value;
        e->base = s->area;
    } else if (s->flags & SYM_GLOBAL) {
        e->external = 1;
        e->base = s;
    } else {
        err('u');
    }
}

// True for the characters that end an operand: the line end, a blank, a
// comma, a closing parenthesis, a comment and a binary operator.
bool endsoperand(char c) {
    switch (c & 0x7F) {
    case 0: case ' ': case '\t': case ',': case ')': case ';': return true;
    default: return oprio(c) != 0;
    }
}

// A character constant, or with `pair` a two-character constant.
void charconst(struct expr* e, bool pair) {
    e->mode = 1;
    if (!pair) {
        e->value = getmap(-1) & 0xFF;
        // 'c' with a closing quote, when what follows ends the operand.
        if ((*ip & 0x7F) == '\'' && endsoperand(ip[1])) ++ip;
        return;
    }
    int c1 = getmap(-1);
    int c2 = getmap(-1);
    uint32_t v = hilo ? static_cast<uint32_t>(c1) * 256 + static_cast<uint32_t>(c2)
                      : static_cast<uint32_t>(c1) + 256 * static_cast<uint32_t>(c2);
    e->value = fold(v);
}

// Applies the binary operator ch to e and r, leaving the result in e.
void combine(struct expr* e, struct expr* r, int ch) {
    e->reloc |= r->reloc;
    uint32_t a = low16(e->value);
    uint32_t b = low16(r->value);
    uint32_t v;
    if (ch == '+') {
        // On a clash the left operand keeps its base.
        if (e->base == nullptr) {
            e->base = r->base;
            e->external = r->external;
        } else if (r->base != nullptr) {
            rerr();
        }
        v = a + b;
    } else if (ch == '-') {
        if (r->base != nullptr) {
            if (r->base == e->base) {
                // The difference of two addresses of one area is absolute.
                e->base = nullptr;
                e->external = 0;
            } else {
                rerr();
            }
        }
        if (r->external) rerr();
        v = a - b;
    } else {
        abscheck(e);
        abscheck(r);
        switch (ch) {
        case '*': v = a * b; break;
        case '/':
        case '%':
            if (b == 0) {
                err('z');
                v = 0;
            } else {
                v = ch == '/' ? a / b : a % b;
            }
            break;
        case '&': v = a & b; break;
        case '|': v = a | b; break;
        case '^': v = a ^ b; break;
        case '<': v = a << (b % 32); break;
        default: v = a >> (b % 32); break;
        }
    }
    e->value = fold(v);
}

// The operand whose digits begin at ip. The decimal digits are read at
// once; they make a local symbol when "$" follows them, and the number
// itself in radix 10 unless a radix letter follows a first "0". Always
// inline: the numbers are the most common operands, and a call of their
// own costs them a good part of their time.
[[gnu::always_inline]] inline void numeral(struct expr* e) {
    const char* first = ip;
    uint32_t v = 0;
    const char* p = ip;
    for (int d; (d = digit(*p, 10)) >= 0; ++p) v = v * 10 + static_cast<uint32_t>(d);
    ip = const_cast<char*>(p);
    int stop = *p & 0x7F;
    if (stop == '$') {
        ++ip;
        localref(e, v);
        return;
    }
    int r = (*first & 0x7F) == '0' && ip == first + 1 ? prefixradix(stop) : 0;
    if (r) {
        ++ip;
        number(e, r);
    } else if (radix != 10) {
        ip = const_cast<char*>(first);
        number(e, radix);
    } else {
        e->mode = 1;
        e->value = fold(v);
        ip = const_cast<char*>(pastnul(ip));
    }
}

// Every operand but a number or a name: kept out of line, so that those,
// the most common, have a short path in term.
[[gnu::noinline]] void otheroperand(struct expr* e) {
    int c = getnb();
    while (c == '+' || c == '#') c = getnb();
    if (ctype[c] & CT_DIGIT) {
        --ip;
        numeral(e);
        return;
    }
    switch (c) {
    case '(':
        expr(e, 0);
        if (getnb() != ')') qerr();
        return;
    case '-':
    case '~':
        expr(e, 100);
        abscheck(e);
        e->value = c == '-' ? -e->value : ~e->value;
        return;
    case '<':
    case '>':
        expr(e, 100);
        if (is_abs(e)) {
            int32_t v = c == '>' ? e->value >> 8 : e->value;
            e->value = v & 0xFF;
        } else {
            e->reloc |= REL_BYTESEL;
            if (c == '>') e->reloc |= REL_HIGH;
        }
        return;
    case '\'':
        charconst(e, false);
        return;
    case '"':
        charconst(e, true);
        return;
    case '$': {
        static constexpr struct { char tag; int radix; } prefixes[] = {{'#', 10}, {'$', 16}, {'%', 2}, {'&', 8}};
        int next = *ip & 0x7F;
        for (const auto& x : prefixes) {
            if (next == x.tag) {
                ++ip;
                number(e, x.radix);
                return;
            }
        }
        break;
    }
    default:
        break;
    }
    if (ctype[c] & CT_LETTER) {
        --ip;
        symbolref(e);
        return;
    }
    qerr();
}

// The binary operators at ip that bind tighter than n, with e the operand
// before them. Kept out of line: most operands have no operator after
// them, and their path stays short without this loop's registers.
[[gnu::noinline]] void operators(struct expr* e, int n) {
    for (;;) {
        int ch = peeknb();
        int prio = oprio(ch);
        if (prio <= n) return;
        ++ip;
        if ((ch == '<' || ch == '>') && get() != ch) qerr();
        struct expr r;
        clrexpr(&r);
        expr(&r, prio);
        combine(e, &r, ch);
    }
}

}  // namespace

uint32_t localnum() {
    uint32_t n = 0;
    int c;
    while (ctype[c = get()] & CT_DEC) n = n * 10 + static_cast<uint32_t>(c - '0');
    unget(c);
    return n;
}

int digit(int c, int r) {
    if (r != 2 && r != 8 && r != 10 && r != 16) return -1;
    int v = digitvalues[static_cast<unsigned char>(c)];
    return v < r ? v : -1;
}

namespace {

// The priority of each binary operator; 0 for every other character.
constexpr std::array<uint8_t, 128> opprio = [] {
    std::array<uint8_t, 128> t{};
    for (auto [op, prio] : {std::pair{'*', 10}, {'/', 10}, {'%', 10}, {'+', 7}, {'-', 7}, {'<', 5}, {'>', 5},
                            {'^', 4}, {'&', 3}, {'|', 1}})
        t[static_cast<size_t>(op)] = static_cast<uint8_t>(prio);
    return t;
}();

}  // namespace

int oprio(int ch) { return opprio[static_cast<size_t>(ch & 0x7F)]; }

void clrexpr(struct expr* e) { *e = {0, 0, 0, nullptr, 0}; }

int is_abs(const struct expr* e) { return e->external == 0 && e->base == nullptr; }

void abscheck(struct expr* e) {
    if (!is_abs(e)) {
        e->external = 0;
        e->base = nullptr;
        rerr();
    }
}

int32_t absexpr() {
    struct expr e;
    clrexpr(&e);
    expr(&e, 0);
    abscheck(&e);
    return e.value;
}


void term(struct expr* e) {
    const char* p = skipblanks(ip);
    ip = const_cast<char*>(p);
    // A digit or a name; "$" may begin a number as well as a name.
    int c = *p & 0x7F;
    if (digit(c, 10) >= 0)
        numeral(e);
    else if ((ctype[c] & CT_LETTER) && c != '$')
        symbolref(e);
    else
        otheroperand(e);
}

void expr(struct expr* e, int n) {
    term(e);
    // Most operands are followed by no operator that binds tighter.
    if (oprio(peeknb()) > n) operators(e, n);
}
