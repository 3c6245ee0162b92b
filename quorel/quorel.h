// The records, constants and process-wide state of the assembler, shared by
// every source file of quorel. All state lives for one run; records are
// allocated as the source needs them and given back by resetstate.
//
// The function `expr` hides the record name `expr`, so expression records
// are declared as `struct expr`.
#pragma once

#include "asmacro.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

struct area;
struct locsym;

// ---------------------------------------------------------------------------
// Records

struct sym {
    locsym* locals;       // newest local symbol of this label's scope
    const char* name;     // in the name pool, at most 79 characters
    uint8_t type;         // SYM_UNDEFINED or SYM_DEFINED
    uint8_t flags;        // SYM_GLOBAL, SYM_ASSIGNED, SYM_MULTIDEF, TABLE_END
    struct area* area;    // area the value is relative to; none when absolute
    int32_t number;       // index in the object file's symbol list
    int32_t value;
};

struct locsym {
    locsym* next;         // older local symbol of the same scope
    uint8_t number;       // the n of "n$"
    uint8_t flags;        // SYM_MULTIDEF
    struct area* area;
    int32_t value;
};

struct area {
    area* next;           // next older area
    const char* name;
    int32_t number;       // 0 for "_CODE", then in order of first appearance
    int32_t size;         // location counter saved when the area was left
    int32_t flags;        // AREA_OVR, AREA_ABS, AREA_PAG
};

struct expr {
    uint8_t mode;         // 1 from the evaluator, then the addressing mode
    uint8_t external;     // 1: relative to the undefined global symbol in base
    int32_t value;
    void* base;           // area (external 0) or sym (external 1), or none
    uint8_t reloc;        // REL_ bits
};

struct mne {
    const char* name;
    uint8_t type;         // DIR_ or INS_ kind
    uint8_t flags;        // TABLE_END on the last entry
    int32_t value;        // opcode or directive parameter
};

// The area or symbol an expression is relative to.
inline area* exprarea(const struct expr* e) { return e->external ? nullptr : static_cast<area*>(e->base); }
inline sym* exprsym(const struct expr* e) { return e->external ? static_cast<sym*>(e->base) : nullptr; }

// Location-counter arithmetic wraps instead of overflowing; every consumer
// takes the low 16 bits.
inline int32_t wrapadd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Copies at most size - 1 characters of src into dst, always terminated.
inline void setname(char* dst, const char* src, size_t size) {
    size_t n = 0;
    for (; n + 1 < size && src[n]; ++n) dst[n] = src[n];
    dst[n] = 0;
}

// The digits of every byte value in one radix, as the listing and the
// object file show them, each after a blank. Two digits are followed by a
// blank, so that every entry can be copied whole over a blanked field.
struct bytedigits {
    int width;                                  // 2 in radix 16, else 3
    std::array<std::array<char, 4>, 256> text;  // a blank and the digits of each value
};

constexpr bytedigits makebytedigits(int radix) {
    bytedigits d{radix == 16 ? 2 : 3, {}};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned x = v;
        d.text[v][0] = d.text[v][3] = ' ';
        for (int i = d.width; i > 0; --i) {
            d.text[v][static_cast<size_t>(i)] = "0123456789ABCDEF"[x % static_cast<unsigned>(radix)];
            x /= static_cast<unsigned>(radix);
        }
    }
    return d;
}

inline constexpr bytedigits hexbytes = makebytedigits(16);
inline constexpr bytedigits octbytes = makebytedigits(8);
inline constexpr bytedigits decbytes = makebytedigits(10);

// Writers of listing and object text at q, into room reserved beforehand;
// each returns the end of what it wrote.

// Runs of up to BLANKRUN blanks, nearly all of them, are copied whole, a
// fixed-size copy that costs less than a call of memset: the bytes past
// `count` land in the slack that every textout keeps after its room.
constexpr int BLANKRUN = 32;
inline char* putblanks(char* q, int count) {
    if (count <= 0) return q;
    if (count <= BLANKRUN)
        std::memcpy(q, "                                ", BLANKRUN);
    else
        std::memset(q, ' ', static_cast<size_t>(count));
    return q + count;
}

// Like "%-w.ws": cut or padded to exactly `width` characters.
inline char* putfield(char* q, const char* t, int width) {
    int i = 0;
    for (; i < width && t[i]; ++i) *q++ = t[i];
    return putblanks(q, width - i);
}

// `v` in radix 8, 10 or 16 (upper case), right-aligned in `width` columns
// filled with `pad`.
inline char* putnum(char* q, unsigned v, int radix, int width, char pad) {
    int bits = std::bit_width(v);
    int k = radix == 16 ? (bits + 3) / 4 : radix == 8 ? (bits + 2) / 3 : 1;
    if (radix == 10)
        for (unsigned t = v; t >= 10; t /= 10) ++k;
    if (k == 0) k = 1;  // the digit of 0
    for (int i = k; i < width; ++i) *q++ = pad;
    // The digits are written from the last one back.
    char* end = q + k;
    if (radix == 16) {
        do *--end = "0123456789ABCDEF"[v & 15]; while (v >>= 4);
    } else if (radix == 8) {
        do *--end = static_cast<char>('0' + (v & 7)); while (v >>= 3);
    } else {
        do *--end = static_cast<char>('0' + v % 10); while (v /= 10);
    }
    return q + k;
}

// A byte as "%02X", "%03o" or "%03u" (d: the digits of that radix), after the
// blank when `blank` is set. Up to four bytes of room are used.
inline char* putbyte(char* q, unsigned v, const bytedigits& d, bool blank) {
    std::memcpy(q, d.text[v & 0xFF].data() + (blank ? 0 : 1), 4 - (blank ? 0 : 1));
    return q + d.width + (blank ? 1 : 0);
}

// The text of one output file, built in place with hand-written number
// formatting and handed to the file in large blocks: formatting every field
// through printf, or writing every line with a call of its own, would
// dominate the run time of a big assembly. Hot paths reserve room for a
// whole line and write it through the put functions; no line of the
// assembler's output comes near LINEROOM characters.
struct textout {
    static constexpr int LINEROOM = 1024;
    static constexpr int ROOM = 1 << 17;
    FILE* fp = nullptr;
    int n = 0;
    char s[ROOM + BLANKRUN];  // the room, and the slack putblanks writes into

    // At least k bytes of room (k at most LINEROOM), written out at
    // commit.
    char* reserve(int k) {
        if (n + k > ROOM) flush();
        return s + n;
    }
    void commit(const char* end) { n = static_cast<int>(end - s); }

    void ch(char c) {
        char* q = reserve(1);
        *q = c;
        commit(q + 1);
    }
    void str(const char* t) {
        size_t len = std::strlen(t);
        if (len > static_cast<size_t>(LINEROOM)) len = LINEROOM;  // never so long
        char* q = reserve(static_cast<int>(len));
        std::memcpy(q, t, len);
        commit(q + len);
    }
    // Text of any length.
    void write(const char* t, size_t len) {
        while (len > 0) {
            if (n == static_cast<int>(sizeof s)) flush();
            size_t k = std::min(len, sizeof s - static_cast<size_t>(n));
            std::memcpy(s + n, t, k);
            n += static_cast<int>(k);
            t += k;
            len -= k;
        }
    }
    void field(const char* t, int width) { commit(putfield(reserve(width), t, width)); }
    void num(unsigned v, int radix, int width, char pad) { commit(putnum(reserve(width + 12), v, radix, width, pad)); }
    // Ends one or more whole lines; the text goes to the file once the
    // block has less than LINEROOM left.
    void done() {
        if (n > ROOM - LINEROOM) flush();
    }
    void flush() {
        if (fp && n) std::fwrite(s, 1, static_cast<size_t>(n), fp);
        n = 0;
    }
};

// The text stream of the listing, object or symbol file fp.
textout& textof(FILE* fp);

// ---------------------------------------------------------------------------
// Constants

constexpr uint8_t SYM_UNDEFINED = 0;
constexpr uint8_t SYM_DEFINED = 1;

constexpr uint8_t SYM_GLOBAL = 0x01;
constexpr uint8_t SYM_ASSIGNED = 0x02;
constexpr uint8_t SYM_MULTIDEF = 0x04;
constexpr uint8_t TABLE_END = 0x08;

constexpr int32_t AREA_OVR = 0x04;
constexpr int32_t AREA_ABS = 0x08;
constexpr int32_t AREA_PAG = 0x10;

constexpr int REL_BYTE = 0x01;
constexpr int REL_SYMBOL = 0x02;
constexpr int REL_PCREL = 0x04;
constexpr int REL_BYTESEL = 0x08;
constexpr int REL_HIGH = 0x80;

// Statement kinds of the directive entries of the mne table.
constexpr uint8_t DIR_BYTE = 5;
constexpr uint8_t DIR_WORD = 6;
constexpr uint8_t DIR_ASCII = 7;
constexpr uint8_t DIR_ASCIZ = 8;
constexpr uint8_t DIR_BLOCK = 9;
constexpr uint8_t DIR_INCLUDE = 10;
constexpr uint8_t DIR_AREA = 11;
constexpr uint8_t DIR_AREAOPT = 12;
constexpr uint8_t DIR_GLOBL = 14;
constexpr uint8_t DIR_PAGE = 15;
constexpr uint8_t DIR_TITLE = 16;
constexpr uint8_t DIR_SBTTL = 17;
constexpr uint8_t DIR_IF = 18;
constexpr uint8_t DIR_ELSE = 19;
constexpr uint8_t DIR_ENDIF = 20;
constexpr uint8_t DIR_EVEN = 21;
constexpr uint8_t DIR_ODD = 22;
constexpr uint8_t DIR_RADIX = 23;
constexpr uint8_t DIR_ORG = 24;
constexpr uint8_t DIR_MODULE = 25;
constexpr uint8_t DIR_ASCIS = 26;
constexpr uint8_t DIR_DF = 27;
constexpr uint8_t DIR_MACRO = 28;   // .macro
constexpr uint8_t DIR_ENDM = 29;    // .endm
constexpr uint8_t DIR_REPT = 30;    // .rept
constexpr uint8_t DIR_IRP = 31;     // .irp
constexpr uint8_t DIR_IRPC = 32;    // .irpc
constexpr uint8_t DIR_MEXIT = 33;   // .mexit
constexpr uint8_t DIR_MLIST = 34;   // .mlist (1), .nomlist (0): list expanded lines or only the calls

// Character classes of ctype.
constexpr uint8_t CT_LETTER = 0x01;
constexpr uint8_t CT_DIGIT = 0x02;
constexpr uint8_t CT_OPERATOR = 0x04;
constexpr uint8_t CT_BIN = 0x08;
constexpr uint8_t CT_OCT = 0x10;
constexpr uint8_t CT_DEC = 0x20;
constexpr uint8_t CT_HEX = 0x40;

// Listing modes of a source line.
constexpr int LIST_NONE = 0;
constexpr int LIST_SOURCE = 1;
constexpr int LIST_ADDR = 2;
constexpr int LIST_BLOCK = 3;
constexpr int LIST_CODE = 4;
constexpr int LIST_VALUE = 5;

constexpr int NHASH = 64;          // values of hash()
constexpr int NCPS = 80;           // bytes of a name or title buffer
constexpr int NPATH = PATH_MAX;    // bytes of a file-name buffer: the system's path limit
constexpr int NINPUT = 6;          // source files on the command line
constexpr int MAXINC = 6;          // include files open at once
constexpr int MAXINCOPEN = 1000;   // include files opened in one pass: files that
                                   // include others several times would
                                   // otherwise multiply to any number of lines
constexpr int MAXIF = 10;          // depth of .if blocks
constexpr int NCODE = 128;         // bytes of the listing capture of a line
constexpr int NERR = 3;            // error letters kept per line
constexpr int NTXT = 16;           // bytes of the pending text record
constexpr int NREL = 16;           // bytes of the pending relocation record
constexpr int POOLCHUNK = 65536;   // bytes of a chunk of the record and name pool

extern const char* const VERSION;  // "V02.10"

// ---------------------------------------------------------------------------
// Instruction set (shared with the instruction encoder)

struct regdef {
    char name[4];
    int32_t value;        // 0x400 plus the register number
};

// The instruction set in force, held in `target`.
constexpr int TARGET_Z80 = 0;
constexpr int TARGET_R800 = 1;
constexpr int TARGET_HD64180 = 2;
constexpr int TARGET_DMG = 3;

// Addressing modes that addr gives an operand.
constexpr int MODE_DIRECT = 1;     // an expression
constexpr int MODE_IMM = 30;       // "#" and an expression
constexpr int MODE_R8 = 31;        // b c d e h l a
constexpr int MODE_SPEC = 32;      // i r f
constexpr int MODE_R16 = 33;       // bc de hl sp, ix iy (5, 6); Game Boy hl- hl+ (5, 6)
constexpr int MODE_AF = 34;        // af af'
constexpr int MODE_IXHALF = 37;    // ixh ixl
constexpr int MODE_IYHALF = 38;    // iyh iyl
constexpr int MODE_INDR8 = 39;     // plus the register: (c) is 40
constexpr int MODE_INDR16 = 41;    // plus the pair: (hl) 43, (sp) 44, d(ix) 46, d(iy) 47
constexpr int MODE_INDADDR = 45;   // an expression in parentheses

// Instruction kinds of the mne table.
constexpr uint8_t INS_SETZ80 = 48;
constexpr uint8_t INS_LD = 49;
constexpr uint8_t INS_CALL = 50;
constexpr uint8_t INS_JP = 51;
constexpr uint8_t INS_JR = 52;
constexpr uint8_t INS_RET = 53;
constexpr uint8_t INS_BIT = 54;
constexpr uint8_t INS_INC = 55;
constexpr uint8_t INS_DEC = 56;
constexpr uint8_t INS_ADD = 57;
constexpr uint8_t INS_ADC = 58;
constexpr uint8_t INS_LOGIC = 59;
constexpr uint8_t INS_EX = 60;
constexpr uint8_t INS_PUSH = 61;
constexpr uint8_t INS_IN = 62;
constexpr uint8_t INS_OUT = 63;
constexpr uint8_t INS_ROT = 64;
constexpr uint8_t INS_RST = 65;
constexpr uint8_t INS_IM = 66;
constexpr uint8_t INS_INH = 67;
constexpr uint8_t INS_INHED = 68;
constexpr uint8_t INS_LDD = 69;
constexpr uint8_t INS_LDI = 70;
constexpr uint8_t INS_DJNZ = 71;
constexpr uint8_t INS_SUB = 72;
constexpr uint8_t INS_SBC = 73;
constexpr uint8_t INS_SLL = 74;
constexpr uint8_t INS_SETHD64 = 75;
constexpr uint8_t INS_INHHD = 76;
constexpr uint8_t INS_IN0 = 77;
constexpr uint8_t INS_OUT0 = 78;
constexpr uint8_t INS_MLT = 79;
constexpr uint8_t INS_TST = 80;
constexpr uint8_t INS_TSTIO = 81;
constexpr uint8_t INS_SETDMG = 83;
constexpr uint8_t INS_LDA = 84;
constexpr uint8_t INS_LDH = 85;
constexpr uint8_t INS_LDHL = 86;
constexpr uint8_t INS_STOP = 87;
constexpr uint8_t INS_SETR800 = 89;
constexpr uint8_t INS_MULU = 90;

// The register tables, each ended by an empty name.
extern const regdef R8[];     // b c d e h l a
extern const regdef R8X[];    // i r f
extern const regdef R16[];    // bc de hl sp
extern const regdef R16I[];   // ix iy
extern const regdef R16X[];   // af af'
extern const regdef R8IX[];   // ixh ixl
extern const regdef R8IY[];   // iyh iyl
extern const regdef LDOP[];   // the rotations and shifts, res and set
extern const regdef R16GB[];  // hl- hl+ hld hli of the Game Boy
extern const regdef CND[];    // the conditions nz z nc c po pe p m

// ---------------------------------------------------------------------------
// Predefined data

extern sym presym[2];           // "." and ".__.ABS."
extern sym& dot;                // the location counter, presym[0]
extern sym& abssym;             // ".__.ABS.", presym[1]
extern area codearea;           // "_CODE"
extern mne mnetab[];            // directives and instructions, TABLE_END last
extern const int NMNE;          // entries of mnetab
extern const char* const symtbl;    // "Symbol Table", a listing heading
extern const char* const aretbl;    // "Area Table", a listing heading
extern const char* const cpu;       // the processors, named in the page header
extern const char* const dsft;      // "asm", the default source extension
extern const int hilo;              // 0: 16-bit values go out low byte first
extern const char* const usetxt[];  // the lines of the usage text, ended by none
extern const char* const errors[];  // the error messages, ended by none
extern const std::array<uint8_t, 128> ctype;  // CT_ class bits of a 7-bit character
extern const std::array<char, 128> ccase;     // case fold of names and keywords

// ---------------------------------------------------------------------------
// Process-wide state, shared by the files of the assembler. State that one
// file alone uses lives in that file. resetstate() gives all of it, here
// and in every file, its start values, so that the assembler can run again
// in the same process.

// The options of the command line, set before pass 0.
struct options {
    int aflag;   // -a: every defined symbol made global at the start of pass 1
    int gflag;   // -g: every undefined symbol made global at the start of pass 1
    int lflag;   // -l: a listing is written
    int oflag;   // -o: an object file is written
    int sflag;   // -s: the symbol table goes to a file of its own
    int wflag;   // -w: wide symbol table
    int zflag;   // -z: symbol names are case-sensitive
    int fflag;   // -f: relocatable bytes marked in the listing; 2 marks by kind
    int pflag;   // 1 unless -p: the listing has page headers
    int xflag;   // radix of listing and object: 0 hexadecimal, 1 octal, 2 decimal
};
extern options opt;  // the options of this run

// A source file of the command line, or an include file while it is open.
struct srcfile {
    FILE* fp;             // the stream; none once closed
    char name[NPATH];     // the name as opened
    int part;             // offset of the file-name part in name
    int line;             // number of the last line read, reset when the file is begun
};

extern srcfile src[NINPUT];  // the source files, set from the command line
extern int inpfil;           // index of the last source file; -1 before any
extern int cfile;            // index of the source file being read; 0 at each pass
extern srcfile inc[MAXINC];  // the open include files, innermost last
extern int incfil;           // index of the innermost include file; -1 when none
extern int incopened;        // include files opened in this pass
extern char afn[NPATH];      // name of the file the current line comes from
extern int afp;              // offset of the file-name part in afn
extern FILE* lfp;            // the listing, or none
extern FILE* ofp;            // the object file, or none
extern FILE* tfp;            // the symbol file, or none

extern int pass;             // 0, 1 or 2
extern char* ib;             // the current source line, NUL-terminated
extern char* ip;             // the scan position in ib, at ib when a line begins
extern sym* symp;            // scope of local symbols: the last label; dot at each pass
extern area* areap;          // the newest area, head of the area list
extern int radix;            // default radix of numbers; 10 at each pass
extern int target;           // the instruction set in force; TARGET_Z80 at each pass
extern int aserr;            // errors recorded in this pass; 0 at each pass

extern int lmode;            // listing mode of the current line, LIST_
extern int laddr;            // address or value the listing shows for the line
extern uint8_t cb[NCODE];    // bytes the current line generates, for the listing (pass 2)
extern uint8_t* cp;          // end of those in cb; at cb when a line begins
extern int cbt[NCODE];       // relocation mark of each byte of cb
extern int* cpt;             // end of those in cbt; at cbt when a line begins
extern char eb[NERR];        // error letters of the current line
extern char* ep;             // end of those in eb; at eb when a line begins

extern char tb[NCPS];        // title of the listing, from .title
extern char stb[NCPS];       // subtitle, from .sbttl; emptied at each pass
extern char module[NCPS];    // module name from .module (pass 0); empty when none
extern int page;             // listing page number; 0 at each pass
extern int lop;              // lines on the page; 60 (a new page is due) at each pass
extern int line;             // line number of the line being listed

// Start values of all process-wide state: resetstate calls the reset of
// each file that keeps state (resetdata for the globals above).
void resetstate();
void resetdata();
void resetscanner();
void resettables();   // also gives back the records and names of the run
void resetlisting();
void resetobject();

// ---------------------------------------------------------------------------
// Operations

// The most work one pass may do, so that no source runs without end. The
// program runs with these; a caller of quorelMain in the same process may
// lower them.
struct runlimits {
    int includeopens = MAXINCOPEN;
    macroengine::budget expansion;
};

// Driver (asmain). quorelMain runs the assembler on a command line and
// returns the exit status; it can be called again in the same process.
// usage and asexit end the run: they close the files and unwind to
// quorelMain, which returns their status.
int quorelMain(int argc, char** argv, const runlimits& limits = {});
[[noreturn]] void usage(int status);
[[noreturn]] void asexit(int status);
FILE* afile(const char* fn, const char* ft, int wf);
void afilex(const char* fn, const char* ft);
int fndidx(const char* s);
void newdot(area* a);
void phase(area* a, int32_t v);
void asmbl();

// Source input and scanner (aslex).
int getline();
void rewindsources();  // back to the start of every source file
void setline(char* text);  // a line that comes from no file: the next of an expansion
int get();
void unget(int ch);
inline int getnb();  // at the end of this file
// Steps over blanks and returns the next character without taking it:
// ip is left where getnb() followed by unget() would leave it. Inline, at
// the end of this file.
inline int peeknb();
int endline();
int more();
void getid(char* id, int ch);
// Past the letters and digits at p, where the scan of a name stops.
const char* nameend(const char* p);
// The symbols of names in expressions, by the place of the name in the
// source file: keepname records, in the first pass, the symbol of the name
// from p to end in the current line; recallname gives, in a later pass, the
// symbol recorded for the name at p and its end, or none.
void keepname(const char* p, const char* end, sym* s);
sym* recallname(const char* p, const char** end);
void getst(char* id, int ch);
int getmap(int d);
// Line number and file name of the current line. A line that opens include
// files belongs to the file that holds it.
int linepos(const char** name);

// Expressions (asexpr), read at ip into a record the caller has cleared.
void clrexpr(struct expr* e);
void expr(struct expr* e, int n);  // an operand and the operators binding tighter than n
void term(struct expr* e);         // one operand with its unary operators
int oprio(int ch);                 // priority of a binary operator; 0 for any other character
int digit(int c, int r);           // value of c as a digit of radix r (2, 8, 10, 16), or -1
int is_abs(const struct expr* e);
void abscheck(struct expr* e);
int32_t absexpr();
// The number of a local symbol: the decimal digits at ip, modulo 2^32.
uint32_t localnum();

// Tables (assym): the symbol table symhash and the keyword table mnehash,
// both open-addressed indexes by name, the area list and the pool of
// records and names. `newrec` is the allocator of every record.
// The sum of the characters of name (through ccase unless exact) in 6 bits:
// the order of the global symbols in the object file.
int hash(const char* name, int exact);
sym* lookup(const char* name);
// The symbol of the first len characters at name, which need not end there
// and may have bit 7 set, as getid would store them; made when new.
sym* lookupat(const char* name, size_t len);
// Keywords have at most eight characters, and only those of names.
mne* mlookup(const char* name);
// The keyword of the first len characters at name, as lookupat takes them.
mne* mlookupat(const char* name, size_t len);
area* alookup(const char* name);
area* newarea(const char* name, int32_t flags);   // the next area of the list
area* areanumber(int number);                     // the area of that number
// The newest local symbol n$ of a scope, or none; numbers above 255 are
// never found.
locsym* findlocal(const sym* scope, uint32_t n);
locsym* newlocal(sym* scope, uint32_t n);         // at the location counter
void* newrec(size_t n);
[[noreturn]] void outofspace();  // "Out of space!" and status 3
const char* strsto(const char* s);
void syminit();
void symglob();
void allglob();
const std::vector<sym*>& symbollist();  // every symbol, in order of creation
// The global symbols in the order of the object file: by hash() value, and
// newest first among symbols of one value.
std::vector<sym*> globalsyms();

// Errors (assubr). A "q" throws jump_env, which the driver's line loop
// catches: the rest of the line is abandoned and nothing is undone.
struct jump_env {};
void err(int ch);
[[noreturn]] void qerr();
void aerr();
void rerr();
const char* geterr(int ch);
void diag();

// Listing (aslist).
void list();
// What list() does to the object file, for a line that is not listed.
void listunshown();
// list1 and list2 write at q into room reserved in the listing's stream and
// return the end of what they wrote.
char* list1(char* q, const uint8_t* bytes, const int* marks, int n, int fill);
char* list2(char* q, int mark);
void slew(FILE* fp, int paginate);
void lstsym(FILE* fp);

// Object file (asout).
void outgsd();
void outarea(const area* a);
void outsym(sym* s);
void outab(int b);
void outtext(const char* s, int n);  // outab of each character, without bit 7
void outrb(struct expr* e, int rbits);
void outrw(struct expr* e, int rbits);
void outall();
void outdot();
void outbuf(const char* tag);
void outchk(int nt, int nr);
void out_lb(int b, int mark);
void out_lw(int w, int mark);
void out_rw(int w);
void out_tw(int w);
int lobyte(int v);
int hibyte(int v);

// Instruction set (z80adr, z80mch).
int addr(struct expr* e);
int admode(const regdef* table);
int srch(const char* name);
int any(int c, const char* text);
void machine(mne* mp);
int genop(int prefix, int op, struct expr* e, int allow_imm);
int gixiy(int v);
int comma();
void minit();
int mchpcr(struct expr* e);

// ---------------------------------------------------------------------------
// The scanner's steps over blanks, inline: the statement and expression
// code takes them several times per term.

// 1 for the bytes that read as a blank or a tab.
inline constexpr std::array<uint8_t, 256> blankbytes = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = (c & 0x7F) == ' ' || (c & 0x7F) == '\t';
    return t;
}();

// Past the blanks at p.
inline const char* skipblanks(const char* p) {
    while (blankbytes[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

// Past the character at p when it is a byte that reads as NUL (0x80): a
// scan that stops there steps over it as get() and unget() would.
inline const char* pastnul(const char* p) { return p + (static_cast<unsigned char>(*p) == 0x80); }

// The scan ends as the last get() would: past the character it returns,
// unless that is the end of the line.
inline int getnb() {
    const char* p = skipblanks(ip);
    ip = const_cast<char*>(p + (*p != 0));
    return *p & 0x7F;
}

// A byte that reads as NUL (0x80) is taken, as get() takes it.
inline int peeknb() {
    const char* p = skipblanks(ip);
    ip = const_cast<char*>(pastnul(p));
    return *p & 0x7F;
}
