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

uint32_t digitat(const char* p) { return digitvalues[static_cast<unsigned char>(*p)]; }

// The digits of radix r (2, 8, 10 or 16) at p. The scan stops where get()
// would hand out a non-digit and steps over it exactly as get() and unget()
// would.
const char* number(const char* p, struct expr* e, int r) {
    e->mode = 1;
    uint32_t v = 0;
    const uint32_t radixr = static_cast<uint32_t>(r);
    uint32_t d;
    while ((d = digitat(p)) < radixr) {
        v = v * radixr + d;
        ++p;
    }
    e->value = fold(v);
    return pastnul(p);
}

// The priority of each binary operator; 0 for every other character.
constexpr std::array<uint8_t, 128> opprio = [] {
    std::array<uint8_t, 128> t{};
    for (auto [op, prio] : {std::pair{'*', 10}, {'/', 10}, {'%', 10}, {'+', 7}, {'-', 7}, {'<', 5}, {'>', 5},
                            {'^', 4}, {'&', 3}, {'|', 1}})
        t[static_cast<size_t>(op)] = static_cast<uint8_t>(prio);
    return t;
}();

int prefixradix(int c) {
    switch (c) {
    case 'b': case 'B': return 2;
    case 'o': case 'O': case 'q': case 'Q': return 8;
    case 'd': case 'D': return 10;
    case 'h': case 'H': case 'x': case 'X': return 16;
    default: return 0;
    }
}

// The decimal digits at p, their value modulo 2^32 in v; returns where
// they end.
const char* decimal(const char* p, uint32_t& v) {
    v = 0;
    uint32_t d;
    while ((d = digitat(p)) < 10) {
        v = v * 10 + d;
        ++p;
    }
    return p;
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

// The name that begins at p.
const char* symbolref(const char* p, struct expr* e) {
    const char* end;
    sym* s = recallname(p, &end);
    if (!s) s = findname(p, &end);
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
    return pastnul(end);
}

// What getnb() and get() do, on the evaluator's own cursor.
int takenb(const char*& p) {
    p = skipblanks(p);
    int c = *p & 0x7F;
    p += *p != 0;
    return c;
}

int take(const char*& p) {
    int c = *p & 0x7F;
    p += *p != 0;
    return c;
}

// True for the characters that end an operand: the line end, a blank, a
// comma, a closing parenthesis, a comment and a binary operator.
bool endsoperand(char c) {
    switch (c & 0x7F) {
    case 0: case ' ': case '\t': case ',': case ')': case ';': return true;
    default: return opprio[c & 0x7F] != 0;
    }
}

// A character constant: getmap runs on ip.
const char* charconst(const char* p, struct expr* e, bool pair) {
    ip = const_cast<char*>(p);
    e->mode = 1;
    if (!pair) {
        e->value = getmap(-1) & 0xFF;
        // 'c' with a closing quote, when what follows ends the operand.
        if ((*ip & 0x7F) == '\'' && endsoperand(ip[1])) ++ip;
        return ip;
    }
    int c1 = getmap(-1);
    int c2 = getmap(-1);
    uint32_t v = hilo ? static_cast<uint32_t>(c1) * 256 + static_cast<uint32_t>(c2)
                      : static_cast<uint32_t>(c1) + 256 * static_cast<uint32_t>(c2);
    e->value = fold(v);
    return ip;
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

const char* evaluate(const char* p, struct expr* e, int n);

// The operand whose digits begin at p. The decimal digits are read at once;
// they make a local symbol when "$" follows them, and the number itself in
// radix 10 unless a radix letter follows a first "0". Always inline: the
// numbers are the most common operands, and a call of their own costs them
// a good part of their time.
[[gnu::always_inline]] inline const char* numeral(const char* p, struct expr* e) {
    uint32_t v;
    const char* q = decimal(p, v);
    int stop = *q & 0x7F;
    if (stop == '$') {
        localref(e, v);
        return q + 1;
    }
    int r = (*p & 0x7F) == '0' && q == p + 1 ? prefixradix(stop) : 0;
    if (r) return number(q + 1, e, r);
    if (radix != 10) return number(p, e, radix);
    e->mode = 1;
    e->value = fold(v);
    return pastnul(q);
}

// Every operand but a number or a name: kept out of line, so that those,
// the most common, have a short path in operand.
[[gnu::noinline]] const char* otheroperand(const char* p, struct expr* e) {
    int c = takenb(p);
    while (c == '+' || c == '#') c = takenb(p);
    if (ctype[c] & CT_DIGIT) return numeral(p - 1, e);
    switch (c) {
    case '(':
        p = evaluate(p, e, 0);
        if (takenb(p) != ')') qerr();
        return p;
    case '-':
    case '~':
        p = evaluate(p, e, 100);
        abscheck(e);
        e->value = c == '-' ? -e->value : ~e->value;
        return p;
    case '<':
    case '>':
        p = evaluate(p, e, 100);
        if (is_abs(e)) {
            int32_t v = c == '>' ? e->value >> 8 : e->value;
            e->value = v & 0xFF;
        } else {
            e->reloc |= REL_BYTESEL;
            if (c == '>') e->reloc |= REL_HIGH;
        }
        return p;
    case '\'':
        return charconst(p, e, false);
    case '"':
        return charconst(p, e, true);
    case '$': {
        static constexpr struct { char tag; int radix; } prefixes[] = {{'#', 10}, {'$', 16}, {'%', 2}, {'&', 8}};
        int next = *p & 0x7F;
        for (const auto& x : prefixes)
            if (next == x.tag) return number(p + 1, e, x.radix);
        break;
    }
    default:
        break;
    }
    if (ctype[c] & CT_LETTER) return symbolref(p - 1, e);
    qerr();
}

// term on the evaluator's cursor.
const char* operand(const char* p, struct expr* e) {
    p = skipblanks(p);
    // A digit is told by the table that numeral reads the digits with.
    if (digitat(p) < 10) return numeral(p, e);
    int c = *p & 0x7F;
    if ((ctype[c] & CT_LETTER) && c != '$') return symbolref(p, e);  // "$" may begin a number
    return otheroperand(p, e);
}

// The binary operators at p that bind tighter than n, with e the operand
// before them. Kept out of line: most operands have no operator after
// them, and their path stays short without this loop's registers.
[[gnu::noinline]] const char* operators(const char* p, struct expr* e, int n) {
    for (;;) {
        p = skipblanks(p);
        int ch = *p & 0x7F;
        int prio = opprio[ch];
        if (prio <= n) return pastnul(p);  // as peeknb() leaves it
        ++p;
        if ((ch == '<' || ch == '>') && take(p) != ch) qerr();
        struct expr r;
        clrexpr(&r);
        p = evaluate(p, &r, prio);
        combine(e, &r, ch);
    }
}

// The end of an operand at p, when no operator binding tighter than n
// follows it, the most common case; else operators.
const char* operandend(const char* p, struct expr* e, int n) {
    p = skipblanks(p);
    if (opprio[*p & 0x7F] <= n) return pastnul(p);  // as peeknb() leaves it
    return operators(p, e, n);
}

// expr on the evaluator's cursor: ip is left alone but for the scanner
// functions called on the way.
const char* evaluate(const char* p, struct expr* e, int n) { return operandend(operand(p, e), e, n); }

}  // namespace

uint32_t localnum() {
    uint32_t n = 0;
    int c;
    while (ctype[c = get()] & CT_DEC) n = n * 10 + static_cast<uint32_t>(c - '0');
    unget(c);
    return n;
}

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

int oprio(int ch) { return opprio[ch & 0x7F]; }

int digit(int c, int r) {
    if (r != 2 && r != 8 && r != 10 && r != 16) return -1;
    int v = digitvalues[c & 0x7F];
    return v < r ? v : -1;
}

void expr(struct expr* e, int n) { ip = const_cast<char*>(evaluate(ip, e, n)); }

void term(struct expr* e) { ip = const_cast<char*>(operand(ip, e)); }
