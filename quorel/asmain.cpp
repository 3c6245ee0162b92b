// The driver (command line, files, the three passes, exit status) and the
// statement assembler asmbl, which performs labels, assignments and
// directives and hands instructions to machine.
#include "quorel.h"

#include "asmacro.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The end of a run, thrown by usage and asexit and caught by quorelMain,
// which returns the status.
struct runend {
    int status;
};

// One text stream for each of the three output files.
textout streams[3];

// Explicit output names from the command line; empty for the default one.
char lfn[NPATH];
char ofn[NPATH];
char sfn[NPATH];

// The file specification afilex builds, and the offset of its file-name
// part.
char afntmp[NPATH];
int afptmp;

// Conditional assembly, reset at each pass.
int flevel;              // skip level: 0 assembles, nonzero skips statements
int tlevel;              // depth of open .if blocks, 0 to MAXIF
int ifcnd[MAXIF + 1];    // condition of the .if at each depth
int iflvl[MAXIF + 1];    // flevel when the .if at each depth was met

bool iskeyword(const char* name, size_t len) { return mlookupat(name, len) != nullptr; }

// The limits of the run, which quorelMain sets.
runlimits limits;

// The macros of the pass and their expansions.
macroengine macros{err, iskeyword};
bool expanded;      // the current line comes from an expansion
bool mlist;         // expanded lines are listed (.mlist), or only the calls (.nomlist)
// Where the block being recorded began, for the error when it never ends.
std::string openname;
int openline;
// The conditional levels at the start of each open expansion, which
// .mexit restores.
struct iflevels {
    int t;
    int f;
};
iflevels atdepth[macroengine::MAXDEPTH + 1];

// ---------------------------------------------------------------------------
// Output files. Each is written under a temporary name beside its target
// and renamed over it only when the run ends with its outputs complete
// (status 0 or 2): a failed run, a crash or a full disk leaves the target
// as it was, and a source or include file named as an output is read whole
// in every pass. A target that exists and is no regular file (a device, a
// pipe) is written directly, as is a regular file in a folder where no
// temporary file can be made; the latter is opened without truncation and
// emptied only once the run has passed its checks.

struct output {
    FILE* fp;             // lfp, ofp or tfp
    std::string target;   // the name the user asked for
    std::string temp;     // the temporary name; empty when written directly
    bool truncate;        // written directly, to be emptied before the passes
};
output outputs[3];        // listing, object, symbol file, in that order
int noutputs;

// The identity of a file: its device and inode, or for a name that does
// not exist yet those of its folder and the name's last part.
struct fileid {
    dev_t dev;
    ino_t ino;
    std::string last;     // empty for an existing file
    bool operator==(const fileid&) const = default;
};

bool identify(const std::string& name, fileid& id) {
    struct stat st;
    if (::stat(name.c_str(), &st) == 0) {
        id = fileid{st.st_dev, st.st_ino, ""};
        return true;
    }
    size_t slash = name.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    if (::stat(dir.c_str(), &st) != 0) return false;
    id = fileid{st.st_dev, st.st_ino, slash == std::string::npos ? name : name.substr(slash + 1)};
    return true;
}

// Opens the output `name` for writing, as fopen(name, "w") would succeed
// or fail, but without touching the file yet; 0 when it cannot.
FILE* openoutput(const char* name) {
    output& o = outputs[noutputs];
    o = output{nullptr, name, "", false};
    struct stat st;
    bool exists = ::stat(name, &st) == 0;
    FILE* f = nullptr;
    if (exists && !S_ISREG(st.st_mode)) {
        f = std::fopen(name, "w");
    } else if (exists && ::access(name, W_OK) != 0) {
        // A file that could not be opened for writing is not replaced either.
    } else {
        std::string temp = o.target + ".XXXXXX";
        int fd = ::mkstemp(temp.data());
        if (fd >= 0) {
            mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd, exists ? st.st_mode & 07777 : 0666 & ~mask);
            f = ::fdopen(fd, "w");
            if (f) {
                o.temp = temp;
            } else {
                ::close(fd);
                ::unlink(temp.c_str());
            }
        } else if (exists) {
            f = std::fopen(name, "a");
            o.truncate = f != nullptr;
        }
    }
    if (f) {
        o.fp = f;
        ++noutputs;
    }
    return f;
}

// Refuses, before anything is written, an output that would overwrite a
// source file of the run or that is named for a second output. A device or
// a pipe (an output written directly without truncation) may take several
// outputs: -l /dev/null -o /dev/null discards both.
void checkoutputs() {
    fileid ids[3];
    bool checked[3] = {};
    for (int i = 0; i < noutputs; ++i) {
        const char* name = outputs[i].target.c_str();
        if (outputs[i].temp.empty() && !outputs[i].truncate) continue;
        if (!identify(outputs[i].target, ids[i])) continue;
        checked[i] = true;
        for (int j = 0; j < i; ++j) {
            if (checked[j] && ids[j] == ids[i]) {
                std::fprintf(stderr, "%s: named for two outputs.\n", name);
                asexit(3);
            }
        }
        for (int k = 0; k <= inpfil; ++k) {
            struct stat st;
            if (::fstat(::fileno(src[k].fp), &st) == 0 && fileid{st.st_dev, st.st_ino, ""} == ids[i]) {
                std::fprintf(stderr, "%s: cannot write over a source file.\n", name);
                asexit(3);
            }
        }
    }
    for (int i = 0; i < noutputs; ++i)
        if (outputs[i].truncate) (void)::ftruncate(::fileno(outputs[i].fp), 0);
}

// Closes the outputs; when `keep` is set and every one was written whole,
// puts each in its target's place, else removes the temporary files, so
// that a full disk leaves every target as it was. Returns false when an
// output was not written whole or not put in place.
bool closeoutputs(bool keep) {
    bool whole = true;
    for (int i = 0; i < noutputs; ++i) {
        output& o = outputs[i];
        textof(o.fp).flush();
        bool written = !std::ferror(o.fp);
        if (std::fclose(o.fp) == 0 && written) continue;
        if (keep) std::fprintf(stderr, "%s: cannot create.\n", o.target.c_str());
        whole = false;
    }
    bool ok = whole;
    for (int i = 0; i < noutputs; ++i) {
        const output& o = outputs[i];
        if (o.temp.empty()) continue;
        if (keep && whole && std::rename(o.temp.c_str(), o.target.c_str()) == 0) continue;
        ::unlink(o.temp.c_str());
        if (keep && whole) {
            std::fprintf(stderr, "%s: cannot create.\n", o.target.c_str());
            ok = false;
        }
    }
    noutputs = 0;
    lfp = ofp = tfp = nullptr;
    return ok;
}

void closeinputs() {
    for (srcfile* files : {src, inc}) {
        for (int i = 0; i < (files == src ? NINPUT : MAXINC); ++i) {
            if (files[i].fp) std::fclose(files[i].fp);
            files[i].fp = nullptr;
        }
    }
}

// An explicit output name is used verbatim and must fit its buffer.
void explicitname(char* buf, const char* s) {
    if (std::strlen(s) >= NPATH) {
        std::fprintf(stderr, "File Specification %s is too long.", s);
        asexit(3);
    }
    setname(buf, s, NPATH);
}

// Creates the listing, object or symbol file beside the first source file,
// or under the explicit name.
FILE* outfile(const char* explicitName, const char* source, const char* ext) {
    return explicitName[0] ? afile(nullptr, explicitName, 1) : afile(source, ext, 1);
}

void options(const char* group, int& argi, int argc, char** argv) {
    for (const char* p = group + 1; *p; ++p) {
        int c = std::tolower(static_cast<unsigned char>(*p));
        char* name = nullptr;
        switch (c) {
        case 'a': ++opt.aflag; break;
        case 'g': ++opt.gflag; break;
        case 'l': ++opt.lflag; name = lfn; break;
        case 'o': ++opt.oflag; name = ofn; break;
        case 's': ++opt.sflag; name = sfn; break;
        case 'p': opt.pflag = 0; break;
        case 'w': ++opt.wflag; break;
        case 'z': ++opt.zflag; break;
        case 'f': ++opt.fflag; break;
        case 'x': opt.xflag = 0; break;
        case 'q': opt.xflag = 1; break;
        case 'd': opt.xflag = 2; break;
        default: usage(3);
        }
        if (!name) continue;
        name[0] = 0;
        if (std::tolower(static_cast<unsigned char>(p[1])) == c) {
            ++p;  // a doubled letter counts once
        } else if (p[1] == 0 && argi + 1 < argc && argv[argi + 1][0] != '-') {
            explicitname(name, argv[++argi]);
            return;
        }
    }
}

void sourcefile(const char* arg) {
    if (inpfil >= NINPUT - 1) {
        std::fputs("too many input files\n", stderr);
        asexit(3);
    }
    ++inpfil;
    src[inpfil].fp = afile(arg, "", 0);
    std::strcpy(src[inpfil].name, afn);
    src[inpfil].part = afp;
    if (inpfil != 0) return;
    if (opt.lflag) lfp = outfile(lfn, arg, "lst");
    if (opt.oflag) ofp = outfile(ofn, arg, "o");
    if (opt.sflag) tfp = outfile(sfn, arg, "sym");
}

// The end of a run that got through the passes (status 0 or 2): the
// outputs are put in place.
int finish(int status) {
    if (!closeoutputs(true)) status = 3;
    closeinputs();
    return status;
}

void startpass() {
    aserr = 0;
    if (pass == 1) {
        if (opt.gflag) symglob();
        if (opt.aflag) allglob();
    }
    if (pass == 2 && opt.oflag) outgsd();
    flevel = tlevel = 0;
    ifcnd[0] = iflvl[0] = 0;
    radix = 10;
    src[0].line = 0;
    page = 0;
    stb[0] = 0;
    lop = 60;
    cfile = 0;
    std::strcpy(afn, src[0].name);
    afp = src[0].part;
    incfil = -1;
    incopened = 0;
    rewindsources();
    for (area* a = areap; a; a = a->next) a->size = 0;
    dot.area = &codearea;
    dot.value = 0;
    outbuf("I");
    outchk(0, 0);
    symp = &dot;
    minit();
    macros.reset(opt.zflag != 0, limits.expansion);
    mlist = true;
}

// The next line of the open expansion, else of the source.
int nextline() {
    if (char* e = macros.next()) {
        setline(e);
        expanded = true;
        return 1;
    }
    expanded = false;
    return getline();
}

void assemble() {
    startpass();
    for (;;) {
        ep = eb;  // an expansion cut short reports on the line that ends it
        if (!nextline()) break;
        cp = cb;
        cpt = cbt;
        ip = ib;
        int depth = macros.depth();
        try {
            if (macros.recording()) {
                lmode = LIST_SOURCE;
                macros.record(ib);
            } else {
                asmbl();
            }
        } catch (const jump_env&) {
            // the rest of the line is abandoned
        }
        if (macros.depth() > depth) atdepth[macros.depth()] = {tlevel, flevel};
        if (pass == 2) {
            diag();
            if (!expanded || mlist || ep > eb)
                list();
            else
                listunshown();
        }
    }
    newdot(dot.area);
    if (flevel || tlevel) err('i');
    if (macros.recording()) {
        ++aserr;
        if (pass == 2) std::fprintf(stderr, "%s:%d: Error: %s\n", openname.c_str(), openline, geterr('n'));
    }
}

}  // namespace

textout& textof(FILE* fp) {
    for (textout& t : streams)
        if (t.fp == fp) return t;
    for (textout& t : streams) {
        if (!t.fp) {
            t.fp = fp;
            return t;
        }
    }
    return streams[0];  // not reached: there are only three files
}

void usage(int status) {
    std::fprintf(stderr, "\nQUOREL+ Assembler %s\n\n", VERSION);
    for (const char* const* p = usetxt; *p; ++p) std::fprintf(stderr, "%s\n", *p);
    asexit(status);
}

void asexit(int status) {
    closeoutputs(false);
    closeinputs();
    throw runend{status};
}

int fndidx(const char* s) {
    int start = 0;
    for (char sep : {':', '/', '\\'}) {
        const char* last = std::strrchr(s + start, sep);
        if (last) start = static_cast<int>(last - s) + 1;
    }
    return start;
}

void afilex(const char* fn, const char* ft) {
    // Room is left for the extension, as the name may gain one.
    if (std::strlen(fn) > NPATH - 5) {
        std::fprintf(stderr, "File Specification %s is too long.", fn);
        asexit(3);
    }
    std::strcpy(afntmp, fn);
    afptmp = fndidx(afntmp);
    char* p = afntmp + afptmp;
    char* dotp = std::strchr(p, '.');
    char oldext[NPATH] = "";
    if (dotp) {
        std::strcpy(oldext, dotp + 1);
        p = dotp;
    } else {
        p += std::strlen(p);
    }
    const char* ext = ft[0] ? ft : dotp ? oldext : dsft;
    *p++ = '.';
    while (*ext && p - afntmp < NPATH - 1) *p++ = *ext++;
    *p = 0;
}

FILE* afile(const char* fn, const char* ft, int wf) {
    const char* name;
    if (fn) {
        afilex(fn, ft);
        name = afntmp;
    } else {
        name = ft;
        afptmp = fndidx(ft);
    }
    FILE* fp = wf ? openoutput(name) : std::fopen(name, "r");
    if (!fp) {
        std::fprintf(stderr, "%s: cannot %s.\n", name, wf ? "create" : "open");
        asexit(3);
    }
    setname(afn, name, NPATH);
    afp = afptmp;
    return fp;
}

void newdot(area* a) {
    dot.area->size = dot.value;
    dot.area = a;
    dot.value = a->size;
    outall();
}

void phase(area* a, int32_t v) {
    if (a != dot.area || v != dot.value) err('p');
}

namespace {

// The command line, the passes and the symbol table; returns the status.
int run(int argc, char** argv) {
    std::fputs("\n", stdout);
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-') {
            if (inpfil >= 0) usage(3);
            options(arg, i, argc, argv);
        } else {
            sourcefile(arg);
        }
    }
    if (inpfil < 0) usage(1);
    checkoutputs();

    syminit();
    for (int p = 0; p < 3; ++p) {
        pass = p;
        assemble();
    }

    if (opt.oflag) outchk(1000, 1000);
    if (opt.sflag)
        lstsym(tfp);
    else if (opt.lflag)
        lstsym(lfp);
    return finish(aserr ? 2 : 0);
}

void resetdriver() {
    for (textout& t : streams) {
        t.fp = nullptr;
        t.n = 0;
    }
    noutputs = 0;
    lfn[0] = ofn[0] = sfn[0] = afntmp[0] = 0;
    afptmp = 0;
    flevel = tlevel = 0;
    macros.reset(false, {});
    expanded = false;
    mlist = true;
    openname.clear();
    openline = 0;
}

}  // namespace

void resetstate() {
    resetdata();
    resetdriver();
    resetscanner();
    resettables();
    resetlisting();
    resetobject();
}

int quorelMain(int argc, char** argv, const runlimits& given) {
    resetstate();
    limits = given;
    try {
        try {
            return run(argc, argv);
        } catch (const std::bad_alloc&) {
            outofspace();  // in a table of the standard library
        }
    } catch (const runend& end) {
        return end.status;
    }
}

// ---------------------------------------------------------------------------
// Statements

namespace {

void locallabel(int ch) {
    unget(ch);
    uint32_t n = localnum();
    if (get() != '$' || get() != ':') qerr();
    locsym* l = findlocal(symp, n);
    if (pass == 0) {
        if (l)
            l->flags |= SYM_MULTIDEF;
        else
            newlocal(symp, n);
    } else if (!l) {
        err('u');
    } else if (pass == 1) {
        l->area = dot.area;
        l->value = dot.value;
    } else {
        phase(l->area, l->value);
        if (l->flags & SYM_MULTIDEF) err('m');
    }
    lmode = LIST_ADDR;
}

// ".." and digits: a fresh label that an expansion made.
bool freshlabel(const char* name, size_t len) {
    if (len < 3 || (name[0] & 0x7F) != '.' || (name[1] & 0x7F) != '.') return false;
    for (size_t i = 2; i < len; ++i)
        if (!(ctype[name[i] & 0x7F] & CT_DIGIT)) return false;
    return true;
}

// The label name of len characters at name in the line; returns false
// while lines are being skipped.
bool label(const char* name, size_t len) {
    bool global = false;
    if (*ip == ':') {
        get();
        global = true;
    }
    if (flevel) return false;
    sym* s = lookupat(name, len);
    // The fresh labels of expansions leave the scope of local labels as it is.
    if (!freshlabel(name, len)) symp = s;
    if (len == 1 && (name[0] & 0x7F) == '.') {
        err('.');
    } else {
        if (pass == 0 && s->type != SYM_UNDEFINED && !(s->flags & SYM_ASSIGNED)) s->flags |= SYM_MULTIDEF;
        if (pass < 2) {
            s->type = SYM_DEFINED;
            s->area = dot.area;
            s->value = dot.value;
        } else {
            if (s->flags & SYM_MULTIDEF) err('m');
            phase(s->area, s->value);
        }
        if (global) s->flags |= SYM_GLOBAL;
    }
    lmode = LIST_ADDR;
    return true;
}

// An assignment to the name of len characters at name in the line; returns
// false while lines are being skipped.
bool assign(const char* name, size_t len) {
    bool global = false;
    if (*ip == '=') {
        get();
        global = true;
    }
    if (flevel) return false;
    struct expr e;
    clrexpr(&e);
    expr(&e, 0);
    sym* s = lookupat(name, len);
    if (s == &dot) {
        outall();
        // Only "." plus an offset in the current area can move the counter.
        if (e.external || e.base != dot.area)
            err('.');
        else
            dot.value = e.value;
    } else {
        if (s->type != SYM_UNDEFINED && !(s->flags & SYM_ASSIGNED)) err('m');
        // A symbol holds an area, not an external reference.
        if (e.external) rerr();
        s->type = SYM_DEFINED;
        s->area = exprarea(&e);
        s->value = e.value;
        s->flags |= SYM_ASSIGNED;
        if (global) s->flags |= SYM_GLOBAL;
    }
    laddr = e.value;
    lmode = LIST_VALUE;
    return true;
}

// Evaluates expressions separated by "," and emits each with `emit`.
void exprlist(void (*emit)(struct expr*, int)) {
    for (;;) {
        struct expr e;
        clrexpr(&e);
        expr(&e, 0);
        emit(&e, 0);
        if (peeknb() != ',') return;
        ++ip;
    }
}

// .ascii, .asciz and .ascis.
void string(uint8_t kind) {
    int d = getnb();
    if (d == 0) qerr();
    if (kind != DIR_ASCIS) {
        // Runs of plain characters are taken straight from the line and
        // emitted at once; the delimiter, escapes and the line end go
        // through getmap.
        // A run ends at the line end, an escape or the delimiter, each with
        // or without bit 7.
        auto plain = [d](char b) { int c = b & 0x7F; return c != 0 && c != '\\' && c != d; };
        const char* p = ip;
        for (;;) {
            const char* run = p;
            while (plain(*p)) ++p;
            outtext(run, static_cast<int>(p - run));
            ip = const_cast<char*>(p);
            int c = getmap(d);
            p = ip;
            if (c < 0) break;
            outab(c);
        }
        if (kind == DIR_ASCIZ) outab(0);
        return;
    }
    int pending = -1;  // .ascis holds back the last character for bit 7
    for (;;) {
        if (pending >= 0 && (*ip & 0x7F) == 0) {
            outab(pending);  // the text is cut: emit what was read
            pending = -1;
        }
        int c = getmap(d);
        if (c < 0) break;
        if (pending >= 0) outab(pending);
        pending = c;
    }
    if (pending >= 0) outab(pending | 0x80);
}

// The text of one .df number: a run of letters and digits, and a second
// run when a "." follows after blanks.
void floattext(char* text) {
    char* p = text;
    char* end = text + NCPS - 1;
    int c = getnb();
    for (int run = 0; run < 2; ++run) {
        while (ctype[c] & (CT_LETTER | CT_DIGIT)) {
            if (p < end) *p++ = static_cast<char>(c);
            c = get();
        }
        unget(c);
        c = getnb();
        if (c != '.') break;
    }
    unget(c);
    *p = 0;
}

// The value of the decimal number at the start of text.
double floatvalue(const char* text) {
    const char* p = text;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    if (*p == '.')
        for (++p; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        }
    if ((*p == 'e' || *p == 'E') && std::isdigit(static_cast<unsigned char>(p[1])))
        for (++p; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        }
    char number[NCPS];
    std::memcpy(number, text, static_cast<size_t>(p - text));
    number[p - text] = 0;
    double v = std::strtod(number, nullptr);
    // A number too large for a double is stored as the largest one.
    return std::isfinite(v) ? v : std::numeric_limits<double>::max();
}

void floatlist() {
    int c;
    do {
        char text[NCPS];
        floattext(text);
        double v = floatvalue(text);
        uint32_t m = 0;
        int e = 0;
        if (v != 0) {
            double f = std::frexp(v, &e);
            m = static_cast<uint32_t>(std::ldexp(f, 24));
        }
        outab(static_cast<int>(m & 0xFF));
        outab(static_cast<int>((m >> 8) & 0xFF));
        outab(static_cast<int>((m >> 16) & 0xFF));
        outab(v != 0 ? (64 + e) & 0xFF : 0);
    } while ((c = getnb()) == ',');
    unget(c);
}

void block(int unit) {
    struct expr e;
    clrexpr(&e);
    expr(&e, 0);
    outchk(1000, 1000);
    dot.value = wrapadd(dot.value, (e.value & 0xFFFF) * unit);
    outdot();
    lmode = LIST_BLOCK;
}

void areadir() {
    char id[NCPS];
    getid(id, -1);
    int flags = 0;
    bool given = false;
    int c = getnb();
    if (c == '(') {
        do {
            char opt[NCPS];
            getid(opt, -1);
            mne* mp = mlookup(opt);
            if (mp && mp->type == DIR_AREAOPT) {
                flags |= mp->value;
                given = true;
            } else {
                err('u');
            }
        } while ((c = getnb()) == ',');
        if (c != ')') qerr();
    } else {
        unget(c);
    }
    area* a = alookup(id);
    if (a) {
        if (given && flags != a->flags) err('m');
    } else {
        a = newarea(id, flags);
    }
    newdot(a);
    lmode = LIST_SOURCE;
}

void globl() {
    int c;
    do {
        char id[NCPS];
        getid(id, -1);
        lookup(id)->flags |= SYM_GLOBAL;
    } while ((c = getnb()) == ',');
    unget(c);
    lmode = LIST_SOURCE;
}

void moduledir() {
    char id[NCPS];
    getst(id, -1);
    if (pass == 0) {
        if (module[0])
            err('m');
        else
            setname(module, id, NCPS);
    }
    lmode = LIST_SOURCE;
}

// .title and .sbttl take the rest of the line, comment included.
void titledir(char* dst) {
    unget(getnb());
    setname(dst, ip, NCPS);
    ip += std::strlen(ip);
    lmode = LIST_SOURCE;
}

void radixdir() {
    lmode = LIST_SOURCE;
    if (!more()) {
        radix = 10;
        return;
    }
    switch (getnb()) {
    case 'b': case 'B': radix = 2; break;
    case 'o': case 'O': case 'q': case 'Q': case '@': radix = 8; break;
    case 'd': case 'D': radix = 10; break;
    case 'h': case 'H': case 'x': case 'X': radix = 16; break;
    default:
        radix = 10;
        qerr();
    }
}

void include() {
    lmode = LIST_SOURCE;
    // An expansion is read before the source, so an include file opened
    // inside one would be read out of place: it is refused, name and all.
    if (expanded) {
        err('i');
        ip += std::strlen(ip);
        return;
    }
    if (incfil + 1 >= MAXINC || incopened == limits.includeopens) {
        err('i');
        return;
    }
    std::string given;
    int d = getnb();
    int c;
    while ((c = get()) != 0 && c != d) given += static_cast<char>(c);
    // Beside the file that holds the .include, unless the name has a
    // directory of its own.
    std::string name = fndidx(given.c_str()) != 0 ? given : std::string(afn, static_cast<size_t>(afp)) + given;
    afilex(name.c_str(), "");
    FILE* fp = std::fopen(afntmp, "r");
    if (!fp) {
        err('i');
        return;
    }
    ++incopened;
    ++incfil;
    inc[incfil].fp = fp;
    std::strcpy(inc[incfil].name, afntmp);
    inc[incfil].part = afptmp;
    inc[incfil].line = 0;
    std::strcpy(afn, afntmp);
    afp = afptmp;
    lop = 60;
}

void ifdir() {
    int v = absexpr();
    if (tlevel == MAXIF) {
        err('i');
    } else {
        ++tlevel;
        ifcnd[tlevel] = v;
        iflvl[tlevel] = flevel;
        if (v == 0) ++flevel;
    }
    lmode = LIST_VALUE;
    laddr = v;
}

void elsedir() {
    int d = tlevel;
    if (ifcnd[d] != 0) {
        if (flevel++ > iflvl[d]) err('i');
    } else {
        if (--flevel < iflvl[d]) err('i');
    }
    lmode = LIST_SOURCE;
}

void endifdir() {
    if (tlevel == 0) {
        err('i');
    } else {
        flevel = iflvl[tlevel];
        --tlevel;
    }
    lmode = LIST_SOURCE;
}

// A .macro, .rept, .irp or .irpc line: where it stands is kept for the
// error of a block that never ends.
void openblock() {
    lmode = LIST_SOURCE;
    const char* name;
    openline = linepos(&name);
    openname = name;
}

void reptdir() {
    long n = 0;
    try {
        n = absexpr() & 0xFFFF;
    } catch (const jump_env&) {
        macros.rept(0);  // the body is recorded all the same, and dropped
        throw;
    }
    macros.rept(n);
    lmode = LIST_VALUE;
    laddr = static_cast<int>(n);
}

void mexitdir() {
    lmode = LIST_SOURCE;
    int d = macros.depth();
    if (d > 0) {
        tlevel = atdepth[d].t;
        flevel = atdepth[d].f;
    }
    macros.mexit();
}

// The directives of macros and repeat blocks, out of line: they are rare,
// and keyword() is on the path of every statement. Returns false when the
// rest of the line is to be ignored.
[[gnu::noinline]] bool macrodir(const mne* mp) {
    switch (mp->type) {
    case DIR_MACRO:
        openblock();
        macros.define(ip);
        return false;
    case DIR_REPT:
        openblock();
        reptdir();
        return false;
    case DIR_IRP:
    case DIR_IRPC:
        openblock();
        mp->type == DIR_IRP ? macros.irp(ip) : macros.irpc(ip);
        return false;
    case DIR_ENDM:
        // an .endm that ends a block is taken by the recorder
        lmode = LIST_SOURCE;
        err('n');
        return false;
    case DIR_MEXIT:
        mexitdir();
        return false;
    default:  // .mlist, .nomlist
        mlist = mp->value != 0;
        lmode = LIST_SOURCE;
        return true;
    }
}

// A name that is no keyword: the call of a macro, which takes the rest of
// the line as its arguments, or error o.
[[gnu::noinline]] void callmacro(const char* name, size_t len) {
    if (const macroengine::macro* m = macros.find(name, len))
        macros.call(m, ip);
    else
        err('o');
}

// Performs the keyword statement whose name of len characters is at name in
// the line; returns false when the rest of the line is to be ignored.
bool keyword(const char* name, size_t len) {
    lmode = flevel ? LIST_SOURCE : LIST_CODE;
    mne* mp = mlookupat(name, len);
    if (!mp) {
        if (!flevel) callmacro(name, len);
        return false;
    }
    // While lines are skipped, only the conditionals and .page are
    // performed; the test comes first, so that one switch serves both.
    uint8_t type = mp->type;
    if (flevel && type != DIR_IF && type != DIR_ELSE && type != DIR_ENDIF && type != DIR_PAGE) return false;
    switch (type) {
    case DIR_IF: ifdir(); return false;
    case DIR_ELSE: elsedir(); return false;
    case DIR_ENDIF: endifdir(); return false;
    case DIR_PAGE:
        lop = 60;
        lmode = LIST_NONE;
        return false;
    case DIR_BYTE: exprlist(outrb); break;
    case DIR_WORD: exprlist(outrw); break;
    case DIR_ASCII:
    case DIR_ASCIZ:
    case DIR_ASCIS: string(type); break;
    case DIR_DF: floatlist(); break;
    case DIR_BLOCK: block(mp->value); break;
    case DIR_EVEN:
    case DIR_ODD:
        outall();
        dot.value = type == DIR_EVEN ? wrapadd(dot.value, 1) & ~1 : dot.value | 1;
        laddr = dot.value;
        lmode = LIST_ADDR;
        break;
    case DIR_ORG:
        if (dot.area->flags & AREA_ABS) {
            outall();
            laddr = dot.value = absexpr();
        } else {
            err('o');
        }
        outall();
        lmode = LIST_ADDR;
        break;
    case DIR_AREA: areadir(); break;
    case DIR_GLOBL: globl(); break;
    case DIR_MODULE: moduledir(); break;
    case DIR_TITLE: titledir(tb); break;
    case DIR_SBTTL: titledir(stb); break;
    case DIR_RADIX: radixdir(); break;
    case DIR_INCLUDE: include(); break;
    case DIR_MACRO:
    case DIR_ENDM:
    case DIR_REPT:
    case DIR_IRP:
    case DIR_IRPC:
    case DIR_MEXIT:
    case DIR_MLIST: return macrodir(mp);
    default: machine(mp); break;
    }
    return true;
}

}  // namespace

void asmbl() {
    lmode = LIST_SOURCE;
    laddr = dot.value;
    for (;;) {
        int ch = endline();
        if (ch == 0) return;
        if (ctype[ch] & CT_DIGIT) {
            if (flevel) return;
            locallabel(ch);
            continue;
        }
        if (!(ctype[ch] & CT_LETTER)) {
            if (flevel) return;
            qerr();
        }
        // The name is looked up where it stands in the line, as getid
        // would store it: at most NCPS - 1 characters.
        const char* name = ip - 1;
        const char* end = nameend(ip);
        ip = const_cast<char*>(pastnul(end));
        size_t len = std::min(static_cast<size_t>(end - name), static_cast<size_t>(NCPS - 1));
        int c = peeknb();
        bool goon;
        if (c == ':') {
            ++ip;
            goon = label(name, len);
        } else if (c == '=') {
            ++ip;
            goon = assign(name, len);
        } else {
            goon = keyword(name, len);
        }
        if (!goon) return;
    }
}
