// Predefined tables and the process-wide state of the assembler.
#include "quorel.h"

#include <array>

const char* const VERSION = "V02.10";

namespace {

// The predefined symbols and area as every run begins with them.
const sym startsyms[2] = {
    {nullptr, ".", SYM_DEFINED, 0, &codearea, 0, 0},
    {nullptr, ".__.ABS.", SYM_DEFINED, SYM_GLOBAL | SYM_ASSIGNED | TABLE_END, nullptr, 0, 0},
};
const area startcode = {nullptr, "_CODE", 0, 0, 0};

}  // namespace

// Working copies that a run may change; the constant originals stay intact for resetdata.
sym presym[2] = {startsyms[0], startsyms[1]};
// dot and abssym are other names for the array's elements, so restoring presym restores them too.
sym& dot = presym[0];
sym& abssym = presym[1];
// The starting entry of dot holds this variable's address, so a reset must assign to it and not
// put another area in its place.
area codearea = startcode;

const char* const symtbl = "Symbol Table";
const char* const aretbl = "Area Table";

// The closing nullptr marks the end, so new lines go before it.
const char* const usetxt[] = {
    "Usage: [-dqxgalopswzf] file1 [file2 file3 ...]",
    "  -d    decimal listing",
    "  -q    octal   listing",
    "  -x    hex     listing (default)",
    "  -g    undefined symbols made global",
    "  -a    all user symbols made global",
    "  -p    disable listing pagination",
    "  -w    wide listing format for symbol table",
    "  -z    enable case sensitivity for symbols",
    "  -f    flag relocatable references by  `   in listing file",
    " -ff    flag relocatable references by mode in listing file",
    "  -l [LSTFILE] create list   output [file1.lst]",
    "  -o [OBJFILE] create object output [file1.o]",
    "  -s [SYMFILE] create symbol output [file1.sym]",
    "",
    nullptr,
};

// The second character of each message is its letter.
const char* const errors[] = {
    "<.> use \". = . + <arg>\" not \". = <arg>\"",
    "<a> machine specific addressing or addressing mode error",
    "<b> direct page boundary error",
    "<d> direct page addressing error",
    "<i> .include file error or an .if/.endif mismatch",
    "<m> multiple definitions error",
    "<n> .macro, .rept, .irp or .irpc without .endm, or .endm or .mexit without one",
    "<o> .org in REL area or directive / mnemonic error",
    "<p> phase error: label location changing between passes 2 and 3",
    "<q> missing or improper operators, terminators, or delimiters",
    "<r> relocation error",
    "<u> undefined symbol encountered during assembly",
    "<x> macro expansion nested too deep or too long",
    "<z> divide by zero or mod of zero error",
    nullptr,
};

namespace {

constexpr bool inRange(int c, char lo, char hi) { return c >= lo && c <= hi; }

// One character can carry several bits: '7' is a digit that is also octal, decimal and
// hexadecimal, and 'A' is both a letter and a hexadecimal digit. The table has 128 entries, so a
// character above 127 must not be used as an index.
constexpr std::array<uint8_t, 128> makeCtype() {
    std::array<uint8_t, 128> t{};
    for (int c = 0; c < 128; ++c) {
        uint8_t bits = 0;
        if (inRange(c, 'A', 'Z') || inRange(c, 'a', 'z') || c == '$' || c == '.' || c == '_') bits |= CT_LETTER;
        if (inRange(c, '0', '9')) bits |= CT_DIGIT | CT_DEC | CT_HEX;
        if (inRange(c, '0', '1')) bits |= CT_BIN;
        if (inRange(c, '0', '7')) bits |= CT_OCT;
        if (inRange(c, 'A', 'F') || inRange(c, 'a', 'f')) bits |= CT_HEX;
        for (char op : {'%', '&', '*', '+', '-', '/', '<', '>', '^', '|'})
            if (c == op) bits |= CT_OPERATOR;
        t[c] = bits;
    }
    return t;
}

// Maps 'Q' to 'q' and leaves everything outside A to Z as it is; the same limit of 128 applies.
constexpr std::array<char, 128> makeCcase() {
    std::array<char, 128> t{};
    for (int c = 0; c < 128; ++c) t[c] = static_cast<char>(inRange(c, 'A', 'Z') ? c - 'A' + 'a' : c);
    return t;
}

}  // namespace

// A const object at namespace scope is local to its source file by default; extern makes both
// tables visible to the others.
extern const std::array<uint8_t, 128> ctype = makeCtype();
extern const std::array<char, 128> ccase = makeCcase();

// ---------------------------------------------------------------------------
// Process-wide state

options opt;
srcfile src[NINPUT];
int inpfil;
int cfile;
srcfile inc[MAXINC];
int incfil;
int incopened;
char afn[NPATH];
int afp;
FILE* lfp;
FILE* ofp;
FILE* tfp;
int pass;
char* ib;
char* ip;
sym* symp;
area* areap;
int radix;
int target;
int aserr;
int lmode;
int laddr;
uint8_t cb[NCODE];
uint8_t* cp;
int cbt[NCODE];
int* cpt;
char eb[NERR];
char* ep;
char tb[NCPS];
char stb[NCPS];
char module[NCPS];
int page;
int lop;
int line;

// Puts the state back to that of a fresh process, so one process can assemble more than once. A
// new global that a run changes needs a line here, or its value leaks into the next run. Streams
// are forgotten, not closed, so they must be closed beforehand.
void resetdata() {
    opt = options{};
    opt.pflag = 1;
    for (srcfile& f : src) f = srcfile{};
    for (srcfile& f : inc) f = srcfile{};
    // -1 is no valid index: neither src nor inc has a current entry yet.
    inpfil = -1;
    cfile = 0;
    incfil = -1;
    incopened = 0;
    afn[0] = 0;
    afp = 0;
    lfp = ofp = tfp = nullptr;
    pass = 0;
    // Gives readers an empty line instead of a null pointer. It is a string literal, so nothing
    // may be written through ib or ip until they point elsewhere.
    ib = ip = const_cast<char*>("");
    symp = &dot;
    areap = &codearea;
    radix = 10;
    target = TARGET_Z80;
    aserr = 0;
    lmode = laddr = 0;
    // Only the write positions go back to the start; old contents stay in the buffers until
    // overwritten.
    cp = cb;
    cpt = cbt;
    ep = eb;
    tb[0] = stb[0] = module[0] = 0;
    page = 0;
    lop = 60;
    line = 0;
    // Assigned by value, so symp, areap and the references keep pointing at the right objects
    // while the contents return to their starting values.
    presym[0] = startsyms[0];
    presym[1] = startsyms[1];
    codearea = startcode;
}
