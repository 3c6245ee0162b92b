// Macros and repeat blocks: the definitions of a pass and the expansions in
// progress. The statement assembler hands over what follows .macro, .rept,
// .irp and .irpc and the text of each call; while a body is recorded, the
// driver feeds it every line; expanded lines are drained with next(), one at
// a time, before the next source line is read. Errors go to the reporter,
// always as the last thing a call does, so a reporter that does not return
// leaves the engine consistent.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class macroengine {
public:
    static constexpr int MAXDEPTH = 32;             // expansions open at once
    static constexpr long MAXLINES = 1000000;       // expanded lines in one pass
    static constexpr size_t MAXTEXT = size_t{64} << 20;  // characters of them

    // What one pass may expand before the expansion counts as a runaway.
    struct budget {
        long lines = MAXLINES;
        size_t text = MAXTEXT;
    };

    // Records an error letter against the current line: m (a macro defined
    // twice, or named like a keyword), n (.endm or .mexit outside a block),
    // q (a malformed header or call), x (expansion too deep or too long).
    using reporter = void (*)(int letter);
    // True when a name of len characters is a keyword of the assembler.
    using keywordtest = bool (*)(const char* name, size_t len);

    macroengine(reporter report, keywordtest keyword) : report_(report), keyword_(keyword) {}

    // The start of a pass: no definitions, nothing recorded or expanded,
    // the whole budget left. With exact, dummy arguments are case-sensitive
    // (macro names never are).
    void reset(bool exact, budget limit);

    // .macro NAME [arg, ...], .rept (with its count evaluated), .irp ARG,
    // item, ... and .irpc ARG, text: each begins recording a body up to the
    // matching .endm; text is what follows the keyword.
    void define(const char* text);
    void rept(long count);
    void irp(const char* text);
    void irpc(const char* text);

    bool recording() const { return recording_ != nullptr; }
    // A line while recording: a line of the body, or the .endm that ends
    // it, which defines the macro or starts the repeat block.
    void record(const char* line);

    struct macro;
    // The macro of the name of len characters (bit 7 of each ignored), or none.
    const macro* find(const char* name, size_t len) const;
    // A call of m with the text of its arguments.
    void call(const macro* m, const char* args);

    // The next expanded line, or none when no expansion is open; inline,
    // as it is asked before every source line.
    char* next() { return depth_ == 0 ? nullptr : advance(); }
    // .mexit: the innermost open expansion ends.
    void mexit();
    // How many expansions are open.
    int depth() const { return depth_; }

    // A line's arguments: split at commas outside parentheses, character
    // constants and ^/.../ quoting, up to a comment; each trimmed.
    static std::vector<std::string> split(const char* text);

    using body = std::vector<std::string>;
    struct macro {
        std::string name;
        std::vector<std::string> dummies;
        std::vector<bool> local;  // ?name: a fresh label when the call leaves it empty
        std::shared_ptr<const body> lines;
    };

private:
    // What is being recorded and what happens at its .endm.
    struct block {
        enum { MACRO, REPT, IRP, NONE } kind = NONE;
        macro def;                      // MACRO: the definition; IRP: its one dummy
        long count = 0;                 // REPT
        std::vector<std::string> items; // IRP: one round for each
        int nesting = 0;                // blocks opened inside the body
        body lines;                     // recorded so far
    };
    // An expansion in progress: the body, its rounds and where it stands.
    struct frame {
        std::shared_ptr<const body> lines;
        const std::vector<std::string>* names = nullptr;  // the dummies: the macro's, or ownnames
        std::vector<std::string> ownnames;                // the one dummy of .irp and .irpc
        std::vector<std::string> values;  // one per dummy; for .irp the round's item
        std::vector<std::string> items;   // for .irp, one per round
        long rounds = 1;
        long round = 0;
        size_t pos = 0;
    };

    void begin(block b);
    // .irp, or with characters .irpc.
    void repeatover(const char* text, bool characters);
    char* advance();
    // The only changes of frames_, which keep depth_.
    void push(frame f);
    void pop();
    void drop();
    bool room();  // false (after reporting x) when no expansion may start
    // The line with every dummy that stands as a name replaced, into out.
    void substitute(std::string& out, const std::string& line, const std::vector<std::string>& names,
                    const std::vector<std::string>& values) const;
    bool same(const std::string& a, const char* b, size_t len) const;

    reporter report_;
    keywordtest keyword_;
    bool exact_ = false;
    budget limit_;
    std::unordered_map<std::string, macro> macros_;  // by folded name
    std::unique_ptr<block> recording_;
    std::vector<frame> frames_;
    int depth_ = 0;        // frames_.size(), kept apart for the tests of every line
    std::string line_;     // the line next() handed out
    long lines_ = 0;       // expanded in this pass
    size_t text_ = 0;
    bool exhausted_ = false;
    long fresh_ = 0;       // fresh labels made in this pass
};
