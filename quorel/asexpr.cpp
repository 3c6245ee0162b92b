// The expression evaluator: 16-bit unsigned arithmetic over absolute,
// relocatable and external operands.
#include "quorel.h"

#include <array>

namespace {

// Folds a result to 16 bits with bit 15 copied upwards.
int32_t fold(uint32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

uint32_t low16(int32_t v) { return static_cast<uint16_t>(v); }

// A local symbol reference n$ of the current scope; the digits are at ip.
void localref(struct expr* e) {
    uint32_t n = localnum();
    get();  // the '$' seen ahead
    e->mode = 1;
    if (const locsym* l = findlocal(symp, n)) {
        e->base = l->area;
        e->value = l->value;
    } else {
        err('u');
    }
}

// True when the decimal digits at ip end in '$'.
bool localahead() {
    const char* p = ip;
    while (ctype[*p & 0x7F] & CT_DEC) ++p;
    return (*p & 0x7F) == '$';
}

// The value of each character as a digit; 99 for a character that is no
// digit in any radix.
constexpr std::array<uint8_t, 128> digitvalues = [] {
    std::array<uint8_t, 128> t{};
    for (int c = 0; c < 128; ++c) {
        if (c >= '0' && c <= '9')
            t[c] = static_cast<uint8_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            t[c] = static_cast<uint8_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            t[c] = static_cast<uint8_t>(c - 'A' + 10);
        else
            t[c] = 99;
    }
    return t;
}();

// The digits of radix r (2, 8, 10 or 16) at ip. The scan stops where get()
// would hand out a non-digit and steps over it exactly as get() and unget()
// would.
void number(struct expr* e, int r) {
    e->mode = 1;
    uint32_t v = 0;
    const uint32_t radixr = static_cast<uint32_t>(r);
    const char* p = ip;
    uint32_t d;
    while ((d = digitvalues[*p & 0x7F]) < radixr) {
        v = v * radixr + d;
        ++p;
    }
    if ((*p & 0x7F) == 0 && *p != 0) ++p;  // a byte that reads as NUL is consumed
    ip = const_cast<char*>(p);
    e->value = fold(v);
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

void symbolref(struct expr* e, int c) {
    char id[NCPS];
    uint32_t h = getidhash(id, c);
    sym* s = lookup(id, h);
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

int oprio(int ch) {
    switch (ch) {
    case '*': case '/': case '%': return 10;
    case '+': case '-': return 7;
    case '<': case '>': return 5;
    case '^': return 4;
    case '&': return 3;
    case '|': return 1;
    default: return 0;
    }
}

int digit(int c, int r) {
    if (r != 2 && r != 8 && r != 10 && r != 16) return -1;
    int v = digitvalues[c & 0x7F];
    return v < r ? v : -1;
}

void expr(struct expr* e, int n) {
    term(e);
    for (;;) {
        int ch = getnb();
        if (!(ctype[ch] & CT_OPERATOR) || oprio(ch) <= n) {
            unget(ch);
            return;
        }
        if ((ch == '<' || ch == '>') && get() != ch) qerr();
        struct expr r;
        clrexpr(&r);
        expr(&r, oprio(ch));
        e->reloc |= r.reloc;
        uint32_t a = low16(e->value);
        uint32_t b = low16(r.value);
        uint32_t v;
        if (ch == '+') {
            // On a clash the left operand keeps its base.
            if (e->base == nullptr) {
                e->base = r.base;
                e->external = r.external;
            } else if (r.base != nullptr) {
                rerr();
            }
            v = a + b;
        } else if (ch == '-') {
            if (r.base != nullptr) {
                if (r.base == e->base) {
                    // The difference of two addresses of one area is absolute.
                    e->base = nullptr;
                    e->external = 0;
                } else {
                    rerr();
                }
            }
            if (r.external) rerr();
            v = a - b;
        } else {
            abscheck(e);
            abscheck(&r);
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
}

void term(struct expr* e) {
    int c = getnb();
    while (c == '+' || c == '#') c = getnb();
    // Numbers first: they are the most common terms.
    if (ctype[c] & CT_DIGIT) {
        unget(c);
        if (localahead()) {
            localref(e);
            return;
        }
        get();
        int r = 0;
        if (c == '0') {
            r = prefixradix(*ip & 0x7F);
            if (r) get();
        }
        if (!r) {
            unget(c);
            r = radix;
        }
        number(e, r);
        return;
    }
    if (c == '(') {
        expr(e, 0);
        if (getnb() != ')') qerr();
        return;
    }
    if (c == '-' || c == '~') {
        expr(e, 100);
        abscheck(e);
        e->value = c == '-' ? -e->value : ~e->value;
        return;
    }
    if (c == '<' || c == '>') {
        expr(e, 100);
        if (is_abs(e)) {
            int32_t v = c == '>' ? e->value >> 8 : e->value;
            e->value = v & 0xFF;
        } else {
            e->reloc |= REL_BYTESEL;
            if (c == '>') e->reloc |= REL_HIGH;
        }
        return;
    }
    if (c == '\'') {
        e->mode = 1;
        e->value = getmap(-1) & 0xFF;
        return;
    }
    if (c == '"') {
        e->mode = 1;
        int c1 = getmap(-1);
        int c2 = getmap(-1);
        uint32_t v = hilo ? static_cast<uint32_t>(c1) * 256 + static_cast<uint32_t>(c2)
                          : static_cast<uint32_t>(c1) + 256 * static_cast<uint32_t>(c2);
        e->value = fold(v);
        return;
    }
    if (c == '$') {
        static constexpr struct { char tag; int radix; } prefixes[] = {{'#', 10}, {'$', 16}, {'%', 2}, {'&', 8}};
        int next = *ip & 0x7F;
        for (const auto& p : prefixes) {
            if (next == p.tag) {
                get();
                number(e, p.radix);
                return;
            }
        }
    }
    if (ctype[c] & CT_LETTER) {
        symbolref(e, c);
        return;
    }
    qerr();
}
