// Macro definitions, repeat blocks and their expansion as text.
#include "asmacro.h"

#include "quorel.h"

#include <algorithm>

namespace {

// Records the bodies of macros and repeat blocks and plays them back as lines of text with dummies
// replaced by arguments. A header opens recording_, record() takes every line up to the matching
// .endm, and the body then becomes an entry of macros_ or, for a repeat block, a frame on frames_;
// call() turns an entry found by find() into a frame. advance() draws from the last frame, so an
// expansion opened by an expanded line runs out before the outer one resumes. reset() must come
// before each pass, since all expansions of a pass share one budget and one count of fresh labels.
int cls(char c) { return ctype[static_cast<unsigned char>(c) & 0x7F]; }
// Bit 7 is masked off before each comparison here, so a character matches with or without it.
bool blank(char c) { return (c & 0x7F) == ' ' || (c & 0x7F) == '\t'; }
bool namechar(char c) { return (cls(c) & (CT_LETTER | CT_DIGIT)) != 0; }
char fold(char c) { return ccase[static_cast<unsigned char>(c) & 0x7F]; }

const char* skip(const char* p) {
    while (blank(*p)) ++p;
    return p;
}

// Past the letters and digits at p.
const char* wordend(const char* p) {
    while (namechar(*p)) ++p;
    return p;
}

std::string folded(const char* p, size_t len) {
    std::string s(len, ' ');
    for (size_t i = 0; i < len; ++i) s[i] = fold(p[i]);
    return s;
}

// The first keyword of a line, after its labels, folded; empty when the
// line has none.
std::string firstkeyword(const char* p) {
    for (;;) {
        p = skip(p);
        if (cls(*p) & CT_DIGIT) {
            // n$: a local label
            while (cls(*p) & CT_DIGIT) ++p;
            if ((*p & 0x7F) != '$' || (p[1] & 0x7F) != ':') return "";
            p += 2;
            continue;
        }
        if (!(cls(*p) & CT_LETTER)) return "";
        const char* end = wordend(p);
        const char* q = skip(end);
        if ((*q & 0x7F) == ':') {
            // A label may end in one colon or two; the comparison adds 1 for the second.
            p = q + 1 + ((q[1] & 0x7F) == ':');
            continue;
        }
        // An assignment is no keyword statement, so a symbol named like a block keyword does not
        // change the nesting.
        if ((*q & 0x7F) == '=') return "";
        return folded(p, static_cast<size_t>(end - p));
    }
}

bool opens(const std::string& k) { return k == ".macro" || k == ".rept" || k == ".irp" || k == ".irpc"; }

// A name at p (none: empty), and where it ends.
std::string nameat(const char*& p) {
    // The caller's p moves past the blanks even when no name follows.
    p = skip(p);
    if (!(cls(*p) & CT_LETTER)) return "";
    const char* end = wordend(p);
    std::string s(p, end);
    for (char& c : s) c = static_cast<char>(c & 0x7F);
    p = end;
    return s;
}

// Past a comma at p, after blanks; false when there is none.
bool comma(const char*& p) {
    p = skip(p);
    if ((*p & 0x7F) != ',') return false;
    ++p;
    return true;
}

bool atend(const char* p) {
    p = skip(p);
    return (*p & 0x7F) == 0 || (*p & 0x7F) == ';';
}

}  // namespace

// Only a wholly empty text gives no arguments: "a," gives "a" and an empty one, because a comma
// always promises another argument.
std::vector<std::string> macroengine::split(const char* p) {
    std::vector<std::string> out;
    p = skip(p);
    if (atend(p)) return out;
    for (;;) {
        p = skip(p);
        std::string arg;
        if ((*p & 0x7F) == '^' && (p[1] & 0x7F) != 0) {
            // ^/text/: the text between the delimiters, commas and all
            char d = static_cast<char>(p[1] & 0x7F);
            const char* from = p + 2;
            p = from;
            while ((*p & 0x7F) != 0 && (*p & 0x7F) != d) ++p;
            arg.assign(from, p);
            // Text between the closing delimiter and the next comma joins the argument, so ^/a,b/c
            // gives a,bc.
            if ((*p & 0x7F) == d) ++p;
            while (!atend(p) && (*skip(p) & 0x7F) != ',') arg += *p++;
        } else {
            const char* from = p;
            int depth = 0;
            for (;;) {
                char c = static_cast<char>(*p & 0x7F);
                // Parentheses shield commas but not the line end or a comment, so an unclosed "("
                // takes in the remaining commas and still stops.
                if (c == 0 || c == ';' || (c == ',' && depth == 0)) break;
                if (c == '(') ++depth;
                if (c == ')' && depth > 0) --depth;
                ++p;
                // The constant is stepped over whole so that its character cannot act as a
                // separator: ',',b splits into ',' and b.
                if (c == '\'' && (*p & 0x7F) != 0) {
                    // a character constant, perhaps an escape, perhaps closed
                    if ((*p & 0x7F) == '\\' && (p[1] & 0x7F) != 0) ++p;
                    ++p;
                    if ((*p & 0x7F) == '\'') ++p;
                } else if (c == '"') {
                    // Up to two characters after the quote belong to the constant; the test for 0
                    // keeps p inside the line.
                    for (int i = 0; i < 2 && (*p & 0x7F) != 0; ++i) ++p;
                }
            }
            arg.assign(from, p);
        }
        while (!arg.empty() && blank(arg.back())) arg.pop_back();
        out.push_back(std::move(arg));
        if (!comma(p)) return out;
    }
}

void macroengine::reset(bool exact, budget limit) {
    exact_ = exact;
    limit_ = limit;
    macros_.clear();
    recording_.reset();
    drop();
    // Never more frames than this, so that a frame stays where it is.
    frames_.reserve(MAXDEPTH + 1);
    lines_ = 0;
    text_ = 0;
    exhausted_ = false;
    // Numbering restarts with the pass, so passes that expand the same calls in the same order get
    // the same fresh labels.
    fresh_ = 0;
}

void macroengine::begin(block b) { recording_ = std::make_unique<block>(std::move(b)); }

void macroengine::define(const char* text) {
    block b;
    b.kind = block::MACRO;
    const char* p = text;
    std::string name = nameat(p);
    bool good = !name.empty();
    if (good && !atend(p)) {
        comma(p);  // a comma may follow the name
        do {
            p = skip(p);
            bool local = (*p & 0x7F) == '?';
            if (local) ++p;
            std::string dummy = nameat(p);
            if (dummy.empty()) good = false;
            b.def.dummies.push_back(dummy);
            b.def.local.push_back(local);
        } while (good && comma(p));
        if (!atend(p)) good = false;
    }
    int letter = 0;
    if (!good) {
        letter = 'q';
    } else if (keyword_(name.data(), name.size()) || macros_.count(folded(name.data(), name.size()))) {
        letter = 'm';
    }
    // A faulty definition is recorded all the same, so that its body is
    // not assembled, and then dropped.
    if (letter == 0) b.def.name = name;
    begin(std::move(b));
    if (letter) report_(letter);
}

void macroengine::rept(long count) {
    block b;
    b.kind = block::REPT;
    b.count = count;
    begin(std::move(b));
}

void macroengine::irp(const char* text) { repeatover(text, false); }

void macroengine::irpc(const char* text) { repeatover(text, true); }

void macroengine::repeatover(const char* text, bool characters) {
    block b;
    b.kind = block::IRP;
    const char* p = text;
    std::string dummy = nameat(p);
    bool good = !dummy.empty() && comma(p);
    if (good) {
        b.def.dummies.push_back(dummy);
        b.items = split(p);
        if (characters) {
            // The text, commas and all, one character a round.
            std::string chars;
            // split() has already cut the text at its commas, so they are put back: a,b becomes
            // three rounds, for "a", "," and "b".
            for (size_t i = 0; i < b.items.size(); ++i) chars += (i ? "," : "") + b.items[i];
            b.items.clear();
            for (char c : chars) b.items.emplace_back(1, c);
        }
    } else {
        // NONE still records up to the matching .endm, which keeps the body from being assembled,
        // and then drops it.
        b.kind = block::NONE;
    }
    begin(std::move(b));
    if (!good) report_('q');
}

// Lines recorded during an expansion come from advance(), so the dummies of the enclosing macro
// are already replaced in them.
void macroengine::record(const char* line) {
    block& b = *recording_;
    std::string k = firstkeyword(line);
    if (opens(k)) {
        ++b.nesting;
    } else if (k == ".endm" && b.nesting-- == 0) {
        // The block is moved out first because b refers into recording_, which the next statement
        // destroys.
        block done = std::move(b);
        recording_.reset();
        auto lines = std::make_shared<const body>(std::move(done.lines));
        frame f;
        f.lines = lines;
        switch (done.kind) {
        case block::MACRO:
            if (done.def.name.empty()) return;
            done.def.lines = lines;
            macros_.emplace(folded(done.def.name.data(), done.def.name.size()), std::move(done.def));
            return;
        case block::REPT:
            f.rounds = done.count;
            break;
        case block::IRP:
            f.ownnames = std::move(done.def.dummies);
            // An empty list still plays one round, with the dummy replaced by nothing.
            f.items = done.items.empty() ? std::vector<std::string>{""} : std::move(done.items);
            f.rounds = static_cast<long>(f.items.size());
            break;
        case block::NONE:
            return;
        }
        // advance() tests the round count only after a round has been played, so a count of 0 has
        // to be turned away here.
        if (f.rounds == 0 || lines->empty() || !room()) return;
        push(std::move(f));
        // The pointer is set only after the push, as ownnames moves with the frame; a .rept frame
        // gets an empty list and its lines are copied unchanged.
        if (!frames_.back().names) frames_.back().names = &frames_.back().ownnames;
        return;
    }
    b.lines.emplace_back(line);
}

const macroengine::macro* macroengine::find(const char* name, size_t len) const {
    if (macros_.empty()) return nullptr;
    auto it = macros_.find(folded(name, len));
    return it == macros_.end() ? nullptr : &it->second;
}

bool macroengine::room() {
    // With 32 expansions open the next is refused, and once the budget has run out every later one
    // in the pass is.
    if (!exhausted_ && depth() < MAXDEPTH) return true;
    // Calls nested this deep are a macro that calls itself: the whole
    // expansion is dropped, so that it ends with one error.
    drop();
    report_('x');
    return false;
}

void macroengine::call(const macro* m, const char* args) {
    std::vector<std::string> values = split(args);
    if (values.size() > m->dummies.size()) {
        report_('q');
        return;
    }
    if (!room()) return;
    // Missing trailing arguments become empty, which also gives each dummy a value for
    // substitute() to index.
    values.resize(m->dummies.size());
    // A dummy marked ? and left empty becomes ..1, ..2 and so on, a form the driver's freshlabel()
    // recognises.
    for (size_t i = 0; i < values.size(); ++i)
        if (m->local[i] && values[i].empty()) values[i] = ".." + std::to_string(++fresh_);
    frame f;
    f.lines = m->lines;
    // The names are borrowed from the map entry, which stays in place while other macros are
    // added; the body is shared instead.
    f.names = &m->dummies;
    f.values = std::move(values);
    if (!f.lines->empty()) push(std::move(f));
}

bool macroengine::same(const std::string& a, const char* b, size_t len) const {
    if (a.size() != len) return false;
    for (size_t i = 0; i < len; ++i) {
        char c = static_cast<char>(b[i] & 0x7F);
        // Stored names already have bit 7 cleared, so only the character from the line is masked.
        if (exact_ ? a[i] != c : fold(a[i]) != fold(c)) return false;
    }
    return true;
}

void macroengine::substitute(std::string& out, const std::string& line, const std::vector<std::string>& names,
                             const std::vector<std::string>& values) const {
    out.clear();
    const char* p = line.c_str();
    if (names.empty()) {
        out = line;
        return;
    }
    const char* run = p;  // copied as it is up to p
    while (*p) {
        if (!namechar(*p)) {
            ++p;
            continue;
        }
        const char* end = wordend(p);
        // A run that begins with a digit is a number or a local label.
        if (cls(*p) & CT_LETTER) {
            size_t len = static_cast<size_t>(end - p);
            for (size_t i = 0; i < names.size(); ++i) {
                // A dummy must match the whole run: x is replaced in x+1 but not in xy. The first
                // match wins when a dummy is listed twice.
                if (!same(names[i], p, len)) continue;
                out.append(run, p);
                out += values[i];
                run = end;
                break;
            }
            // A line that would pass the budget is cut where it does.
            if (text_ + out.size() > limit_.text) return;
        }
        p = end;
    }
    out.append(run, p);
}

void macroengine::push(frame f) {
    frames_.push_back(std::move(f));
    depth_ = static_cast<int>(frames_.size());
}

void macroengine::pop() {
    frames_.pop_back();
    depth_ = static_cast<int>(frames_.size());
}

void macroengine::drop() {
    frames_.clear();
    depth_ = 0;
}

char* macroengine::advance() {
    while (!frames_.empty()) {
        frame& f = frames_.back();
        // A finished frame is closed only when another line is asked for, so it is still open
        // while its last line is assembled; a call on that line nests and counts towards MAXDEPTH.
        if (f.pos == f.lines->size()) {
            f.pos = 0;
            if (++f.round >= f.rounds) pop();
            continue;
        }
        // At the start of each round the single value becomes that round's item.
        if (f.pos == 0 && !f.items.empty()) f.values.assign(1, f.items[static_cast<size_t>(f.round)]);
        substitute(line_, (*f.lines)[f.pos++], *f.names, f.values);
        text_ += line_.size();
        // The line that passes a limit is not delivered: with a limit of 2 lines, the third comes
        // out empty with error x.
        if (++lines_ > limit_.lines || text_ > limit_.text) {
            // A runaway expansion: everything open is dropped, and an empty
            // line carries the error.
            drop();
            exhausted_ = true;
            line_.clear();
            report_('x');
        }
        // The text lives in line_, so the pointer holds only until the next expanded line is made.
        return line_.data();
    }
    return nullptr;
}

void macroengine::mexit() {
    if (frames_.empty()) {
        report_('n');
        return;
    }
    // Rounds still to come go with the frame, so in a repeat block this ends the whole block.
    pop();
}
