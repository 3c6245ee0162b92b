// Expressions: each row assembles one .dw of an expression and compares the
// whole object file and standard error.
#include "front_support.h"

#include <gtest/gtest.h>

#include <cstdio>

using kit::Case;

namespace {

// Checks how the quorel assembler evaluates expressions, using one `.dw` per row. The table in
// cases() gives the expression and the expected word or errors, and rowCase turns each row into a
// source text, an object file, the error lines and an exit status. googletest then runs each
// resulting Case separately through kit::checkCase. The four one-letter strings are the messages
// that rows cite, so their wording must match the assembler's output exactly.
const std::string q = "<q> missing or improper operators, terminators, or delimiters";
const std::string u = "<u> undefined symbol encountered during assembly";
const std::string z = "<z> divide by zero or mod of zero error";
const std::string r = "<r> relocation error";

// The defaults let a plain row stop after value, but a row that needs before must still write an
// empty errors list, as RadixTwo does. Keep value at -1 or within 0 to 0xFFFF, because rowCase
// prints it as two bytes and a larger number would widen the second field.
struct Row {
    std::string name;
    std::string expr;
    int value;                 // the word emitted; -1: the line is abandoned
    std::vector<std::string> errors = {};
    std::string before = "";   // lines ahead of the .dw
};

Case rowCase(const Row& row) {
    std::string obj;
    // An abandoned line emits nothing, which leaves a bare header of size 0. Having an error is
    // not enough for that: `1 / 0` reports z but still emits a zero word, so its row holds 0 and
    // not -1.
    if (row.value < 0) {
        obj = front::objectHeader("0");
    } else {
        char t[64];
        // The low byte comes first: 0x86A0, the result of `100000`, is written as `T 00 00 A0 86`.
        std::snprintf(t, sizeof t, "T 00 00 %02X %02X\nR 00 00 00 00\n", row.value & 0xFF, row.value >> 8);
        obj = front::objectHeader("2") + t;
    }
    int line = 1;
    for (char c : row.before) line += c == '\n';
    std::string err;
    // The order within a row matters, because the error text is compared as a whole.
    for (const std::string& e : row.errors) err += front::errorLine("e.asm", line, e);
    return front::assemble(row.name, {"-ox", "e"}, {{"e.asm", row.before + "\t.dw " + row.expr + "\n"}},
                           {{"e.o", obj}}, err, err.empty() ? 0 : 2);
}

std::vector<Case> cases() {
    // Priorities differ from C: `6 & 3 ^ 1` is 6 & 2 = 2 here, where C gives 2 ^ 1 = 3. The first
    // character of a two-character constant is the low byte, so `"AB` is 0x4241.
    const std::vector<Row> rows = {
        // Unsigned 16-bit arithmetic.
        {"DivisionIsUnsigned", "-1 / 2", 0x7FFF},
        {"ShiftRightIsLogical", "-2 >> 1", 0x7FFF},
        {"ShiftIntoBit15", "1 << 15", 0x8000},
        {"ShiftOutOfWord", "1 << 16", 0},
        {"ShiftCountModulo32", "1 << 33", 2},
        {"SumWraps", "65535 + 1", 0},
        {"ProductWraps", "0xFFFF * 0xFFFF", 1},
        {"NumberFoldedTo16Bits", "100000", 0x86A0},
        {"HexFoldedTo16Bits", "0x12345", 0x2345},
        {"Remainder", "7 % 3", 1},
        {"NegateParenthesis", "-(1)", 0xFFFF},
        {"Complement", "~0x00FF", 0xFF00},
        {"DoubleNegation", "- -1", 1},
        {"PlusAndHashIgnored", "+#+5", 5},
        // Priorities: * / % over + - over shifts over ^ over & over |.
        {"ProductBeforeSum", "2 + 3 * 4", 14},
        {"LeftAssociative", "10 - 2 - 3", 5},
        {"XorBeforeAnd", "6 & 3 ^ 1", 2},
        {"AndBeforeOr", "1 | 6 & 3", 3},
        {"ShiftBeforeXor", "1 << 2 ^ 1", 5},
        {"SumBeforeShift", "1 << 1 + 1", 4},
        {"Parentheses", "(1 + 2) * 3", 9},
        // Radix prefixes.
        {"HexPrefixX", "0x1F", 0x1F},
        {"HexPrefixUpper", "0X1f", 0x1F},
        {"HexPrefixH", "0h1F", 0x1F},
        {"HexDollar", "$$1F", 0x1F},
        {"Decimal", "31", 0x1F},
        {"BinaryPrefix", "0b101", 5},
        {"BinaryDollar", "$%101", 5},
        {"OctalPrefixQ", "0q17", 15},
        {"OctalPrefixO", "0o17", 15},
        {"OctalDollar", "$&17", 15},
        {"DecimalPrefix", "0d99", 99},
        {"DecimalDollar", "$#99", 99},
        {"PrefixWithoutDigits", "0x", 0},
        {"RadixSixteen", "10", 16, {}, "\t.radix h\n"},
        {"RadixKeepsBinaryPrefix", "0b1", 1, {}, "\t.radix x\n"},
        {"RadixKeepsDecimalPrefix", "0d9", 9, {}, "\t.radix H\n"},
        {"RadixTwo", "101", 5, {}, "\t.radix b\n"},
        {"RadixEight", "17", 15, {}, "\t.radix @\n"},
        {"RadixResetByEmpty", "10", 10, {}, "\t.radix h\n\t.radix\n"},
        // Byte selection of absolute values.
        {"HighByte", ">0x1234", 0x12},
        {"LowByte", "<0x1234", 0x34},
        // Character constants and escapes.
        {"CharacterConstant", "'A", 0x41},
        {"TwoCharacters", "\"AB", 0x4241},
        {"EscapeNewline", "'\\n", 0x0A},
        {"EscapeTab", "'\\t", 0x09},
        {"OctalEscape", "'\\101", 0x41},
        {"OctalEscapeOfThreeDigits", "\"\\1012", 0x3241},
        {"OtherEscapeIsItself", "'\\q", 'q'},
        {"EscapedBackslash", "'\\\\", '\\'},
        {"CharacterBit7Cleared", "'\xC1", 0x41},
        // Symbols.
        {"AbsSymbolIsZero", ".__.ABS.", 0},
        {"AssignedSymbol", "x * 2", 6, {}, "x = 3\n"},
        {"CaseFoldedName", "ABC", 7, {}, "abc = 7\n"},
        {"HexLooksLikeName", "FF", 0, {u}},
        {"Undefined", "nothing", 0, {u}},
        {"UndefinedReportedOnce", "a + a + a", 0, {u}},
        {"LocalNotFound", "1$", 0, {u}},
        // Errors.
        {"DivideByZero", "1 / 0", 0, {z}},
        {"RemainderByZero", "1 % 0", 0, {z}},
        {"ProductOfLabel", "a * 2", 0, {r}, "a:\n"},
        {"NegatedLabel", "-a", 0, {r}, "a:\n"},
        {"MissingOperand", "1 +", -1, {q}},
        {"MissingParenthesis", "(1 + 2", -1, {q}},
        {"SingleLessThan", "1 < 2", -1, {q}},
        {"CharacterAtLineEnd", "'", -1, {q}},
        {"NoOperand", "", -1, {q}},
        // The right operand's "u" comes before the product's "r"; the fourth
        // letter, q, is not kept but still abandons the line.
        {"ThreeLettersAndQ", "a * u1 / 0 + (", -1, {u, r, z}, "a:\n"},
    };
    std::vector<Case> out;
    for (const Row& row : rows) out.push_back(rowCase(row));
    return out;
}

class QuorelExpr : public testing::TestWithParam<Case> {};

TEST_P(QuorelExpr, WholeOutcome) { kit::checkCase("quorel", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Quorel, QuorelExpr, testing::ValuesIn(cases()), KIT_CASE_NAME);

}  // namespace
