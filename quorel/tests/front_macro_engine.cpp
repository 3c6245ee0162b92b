// The macro engine on its own: definitions, calls, repeat blocks, argument
// splitting and substitution, fresh labels, and the bounds that stop a
// runaway expansion.
#include "asmacro.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The engine reports through a plain function, so the letters live in a global shared by all
// drivers. The Driver constructor empties it, which means a second Driver made within a test would
// wipe what the first one had reported. A reset of the engine alone leaves it as it is.
std::string letters;  // every error reported, in order
void report(int letter) { letters += static_cast<char>(letter); }
// The name comes with a length, so only its first len characters are compared. "ld" is the one
// reserved name here, and defining a macro called ld must fail with 'm'.
bool keyword(const char* name, size_t len) { return std::string(name, len) == "ld"; }

// A small driver: the lines of `source` as the assembler hands them over,
// each expanded line before the next source line. Lines that are no
// directive of the engine and no call come out as they are.
struct Driver {
    macroengine m{report, keyword};
    std::vector<std::string> out;
    Driver() {
        letters.clear();
        // The first argument turns case sensitivity on, so with false a call of LOAD finds load.
        // The empty braces leave the budget at its default.
        m.reset(false, {});
    }
    void one(const std::string& line) {
        // This has to come before the word is looked at. Inside a body, a nested .rept or .macro
        // must be recorded as text, and the engine itself decides which .endm closes the block.
        if (m.recording()) {
            m.record(line.c_str());
            return;
        }
        const char* p = line.c_str();
        while (*p == ' ' || *p == '\t') ++p;
        const char* end = p;
        while (*end && *end != ' ' && *end != '\t') ++end;
        // The comparison is exact, so sources here write directives in lower case. A blank line
        // gives an empty word, is not a call, and comes out as an empty line, which the budget
        // tests rely on.
        std::string word(p, end);
        if (word == ".macro") m.define(end);
        else if (word == ".rept") m.rept(std::stol(end));
        else if (word == ".irp") m.irp(end);
        else if (word == ".irpc") m.irpc(end);
        else if (word == ".mexit") m.mexit();
        else if (const macroengine::macro* mac = m.find(p, static_cast<size_t>(end - p))) m.call(mac, end);
        else out.push_back(line);
    }
    std::vector<std::string> run(const std::vector<std::string>& source, long limit = 10000000) {
        for (const std::string& line : source) {
            one(line);
            // Draining the engine before the next source line keeps the expansion in place of its
            // call. A call inside an expanded line goes back through one(), so nesting builds up
            // in the engine and not on this stack.
            while (char* e = m.next()) {
                one(e);
                // The limit counts expanded lines over the whole run and returns with the
                // expansion still open. It makes a test end even if the engine's own bounds fail
                // to.
                if (--limit == 0) return out;
            }
        }
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST(QuorelMacroEngine, ArgumentsStandAsNames) {
    Driver d;
    // Only whole names are replaced: labelv, 0x1v and rv keep their v, while #v and the last v
    // change. The second call gives no v, so it becomes empty text, and ?skip gets a new label at
    // each call, ..1 and then ..2.
    Lines out = d.run({".macro load r, v, ?skip", "\tld r,#v", "\tlabelv: .db 0x1v, 1$, rv, v", "skip:", ".endm",
                       "\tload b, 5", "\tLOAD c"});
    EXPECT_EQ(out, (Lines{"\tld b,#5", "\tlabelv: .db 0x1v, 1$, rv, 5", "..1:", "\tld c,#", "\tlabelv: .db 0x1v, 1$, rv, ",
                          "..2:"}));
    EXPECT_EQ(letters, "");
}

TEST(QuorelMacroEngine, FreshLabelEachExpansionUnlessGiven) {
    Driver d;
    Lines out = d.run({".macro w ?l", "l: jr l", ".endm", "w", "w", "w mine"});
    EXPECT_EQ(out, (Lines{"..1: jr ..1", "..2: jr ..2", "mine: jr mine"}));
    // Only the engine starts over here; out must be cleared separately because run() appends to
    // it. The next label is ..1 again although ..1 and ..2 were already given out.
    d.m.reset(false, {});
    d.out.clear();
    EXPECT_EQ(d.run({".macro w ?l", "l:", ".endm", "w"}), (Lines{"..1:"})) << "numbering starts again each pass";
}

TEST(QuorelMacroEngine, DummiesFollowCaseSensitivity) {
    Driver d;
    d.m.reset(true, {});
    EXPECT_EQ(d.run({".macro m x", ".db x, X", ".endm", "m 1"}), (Lines{".db 1, X"}));
}

TEST(QuorelMacroEngine, RepeatBlocks) {
    Driver d;
    // A count of zero still records its body up to .endm and drops it, so halt must not appear.
    EXPECT_EQ(d.run({".rept 3", "nop", ".endm", ".rept 0", "halt", ".endm"}), (Lines{"nop", "nop", "nop"}));
    d.out.clear();
    EXPECT_EQ(d.run({".irp r, bc, de,hl", "push r", ".endm"}), (Lines{"push bc", "push de", "push hl"}));
    d.out.clear();
    EXPECT_EQ(d.run({".irpc c, ab3", ".db 'c", ".endm"}), (Lines{".db 'a", ".db 'b", ".db '3"}));
    d.out.clear();
    // The faulty .irp reports 'q' and still swallows its body; otherwise "x r" would come out as
    // an ordinary line.
    EXPECT_EQ(d.run({".irp r", "x r", ".endm"}), (Lines{}));
    EXPECT_EQ(letters, "q") << ".irp needs a comma after its argument";
}

TEST(QuorelMacroEngine, NestedBlocksAndDefinitions) {
    Driver d;
    // The argument reaches the inner blocks before they are recorded: outer 2 turns .rept n into
    // .rept 2 and .db x, n into .db x, 2. The macro inner exists only once outer has been
    // expanded.
    Lines out = d.run({".macro outer n", ".rept n", ".irp x, 1, 2", ".db x, n", ".endm", ".endm",
                       ".macro inner", ".db 9", ".endm", ".endm", "outer 2", "inner"});
    EXPECT_EQ(out, (Lines{".db 1, 2", ".db 2, 2", ".db 1, 2", ".db 2, 2", ".db 9"}));
    EXPECT_EQ(letters, "");
}

TEST(QuorelMacroEngine, MexitLeavesTheInnermostExpansion) {
    Driver d;
    EXPECT_EQ(d.run({".macro m", "a", ".mexit", "b", ".endm", "m", "c"}), (Lines{"a", "c"}));
    d.out.clear();
    EXPECT_EQ(d.run({".mexit"}), (Lines{}));
    EXPECT_EQ(letters, "n");
}

TEST(QuorelMacroEngine, DefinitionErrorsStillSkipTheBody) {
    Driver d;
    // With case ignored, M is a second m, and its body is skipped without replacing the first, so
    // the later call m still gives a. The call m 1 is refused as a whole and yields no line.
    Lines out = d.run({".macro m", "a", ".endm", ".macro M", "b", ".endm", ".macro ld", "c", ".endm", ".macro 1x",
                       "d", ".endm", ".macro m2 x,", "e", ".endm", "m", "m 1"});
    EXPECT_EQ(out, (Lines{"a"}));
    EXPECT_EQ(letters, "mmqqq") << "twice, a keyword's name, bad name, bad dummy, too many arguments";
    EXPECT_FALSE(d.m.recording());
}

TEST(QuorelMacroEngine, OpenDefinitionStaysRecording) {
    Driver d;
    d.run({".macro m", ".rept 2", ".endm", "x"});
    EXPECT_TRUE(d.m.recording());
}

TEST(QuorelMacroEngine, EndmAfterLabels) {
    Driver d;
    // Labels in front of .ENDM do not hide it, and they do not become part of the body either.
    EXPECT_EQ(d.run({".macro m", "x", "lab: 1$: .ENDM", "m"}), (Lines{"x"}));
    d.out.clear();
    EXPECT_EQ(d.run({".macro k", "v = .endm", ".endm", "k"}), (Lines{"v = .endm"})) << "an assignment is no .endm";
}

TEST(QuorelMacroEngine, SplitArguments) {
    EXPECT_EQ(macroengine::split("  a , b,c ; comment, more"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(macroengine::split(""), (Lines{}));
    EXPECT_EQ(macroengine::split(" ;x"), (Lines{}));
    EXPECT_EQ(macroengine::split("a,,"), (Lines{"a", "", ""}));
    EXPECT_EQ(macroengine::split("#',', #';', 'c', '\\''"), (Lines{"#','", "#';'", "'c'", "'\\''"}));
    // A double quote covers just the two characters after it and needs no closing quote, so the
    // comma after "ab splits. The comma inside the parentheses does not.
    EXPECT_EQ(macroengine::split("\"ab, (1, 2), 3(ix)"), (Lines{"\"ab", "(1, 2)", "3(ix)"}));
    EXPECT_EQ(macroengine::split("^/Hello, world; yes/, x"), (Lines{"Hello, world; yes", "x"}));
    // Without a closing delimiter the argument runs to the end of the line.
    EXPECT_EQ(macroengine::split("^|open"), (Lines{"open"}));
}

TEST(QuorelMacroEngine, SelfCallEndsAtTheDepthLimit) {
    Driver d;
    Lines out = d.run({".macro r", "r", ".endm", "r", "after"});
    EXPECT_EQ(out, (Lines{"after"}));
    EXPECT_EQ(letters, "x");
    EXPECT_EQ(d.m.depth(), 0);
}

TEST(QuorelMacroEngine, SelfCallTwiceEndsWithOneError) {
    Driver d;
    // Two calls in the body: each level would double the expansion.
    EXPECT_EQ(d.run({".macro r", "r", "r", ".endm", "r", "after"}), (Lines{"after"}));
    // One letter shows that the error drops all open levels. If only the innermost were dropped,
    // the second r of each outer level would descend and report again.
    EXPECT_EQ(letters, "x");
}

TEST(QuorelMacroEngine, RunawayExpansionEndsWithinTheBudget) {
    Driver d;
    Lines out = d.run({".rept 1000", ".rept 1000", ".rept 1000", "nop", ".endm", ".endm", ".endm", "after",
                       ".rept 2", "more", ".endm"},
                      macroengine::MAXLINES * 2);
    ASSERT_LE(out.size(), static_cast<size_t>(macroengine::MAXLINES));
    // The gap of 10000 leaves room for the nested .rept, nop and .endm lines, which the engine
    // hands over but which go back into it as recorded text.
    ASSERT_GE(out.size(), static_cast<size_t>(macroengine::MAXLINES - 10000));
    // The engine hands over one empty line when the budget runs out, just before the next source
    // line.
    EXPECT_EQ(out[out.size() - 2], "");
    EXPECT_EQ(out.back(), "after");
    EXPECT_EQ(letters, "xx") << "the budget, then the repeat block after it";
    EXPECT_EQ(d.m.depth(), 0);
}

TEST(QuorelMacroEngine, ALowerBudgetEndsTheExpansionThere) {
    struct Case {
        macroengine::budget limit;
        size_t lines;  // the repeated lines that come out before the error
    };
    // 500 rounds of a line of three characters.
    for (const Case& c : {Case{{100, macroengine::MAXTEXT}, 100}, Case{{macroengine::MAXLINES, 30}, 10}}) {
        Driver d;
        d.m.reset(false, c.limit);
        Lines out = d.run({".rept 500", "nop", ".endm", "after"});
        // The two extra lines are the empty one and "after". A budget may be used up exactly: 30
        // characters hold ten times the three of nop, so line ends are not counted.
        ASSERT_EQ(out.size(), c.lines + 2) << c.limit.lines << " " << c.limit.text;
        EXPECT_EQ(out[c.lines - 1], "nop");
        EXPECT_EQ(out[c.lines], "");
        EXPECT_EQ(out.back(), "after");
        EXPECT_EQ(letters, "x");
    }
}

TEST(QuorelMacroEngine, GrowingLinesEndWithinTheBudget) {
    Driver d;
    // The argument more than doubles at each level: 1, then 1 1, then 1 1 1 1, with lengths 1, 3
    // and 7. Few lines can therefore carry a great deal of text, which a bound on lines alone
    // would not stop.
    Lines out = d.run({".macro g x", ".db x", "g ^/x x/", ".endm", "g 1"}, macroengine::MAXLINES + 10);
    size_t total = 0;
    for (const std::string& l : out) total += l.size();
    EXPECT_LE(total, macroengine::MAXTEXT);
    EXPECT_NE(letters.find('x'), std::string::npos);
}

}  // namespace
