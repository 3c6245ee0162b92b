// Hostile inputs: valid objects cut, spliced and with bytes changed at
// random. Whatever it reads, the linker ends with status 0 (and no message)
// or 2 (messages naming what was wrong, and no output file), never crashes
// or hangs.
#include "link_support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Refers to the callee's symbols through words, a relative branch and single bytes, and adds an
// absolute area, so the edits can strike several kinds of record.
const std::string callerSource =
    "\t.module caller\n\t.globl sub, table\n\tcall sub\n\tjr sub\n\tld a,#>table\n\t.area DATA\n\t.dw sub, table+1\n"
    "\t.area FIX (ABS)\n\t.org 0x8000\n\t.db <sub\n";
const std::string calleeSource =
    "\t.module callee\nsub::\tret\n\t.area DATA\ntable::\t.db 1, 2, 3\n\t.area ZP (PAG)\n\t.db 4\n";

// Works on its own copy of the text, but takes the generator by reference, so successive calls go
// on through one random sequence.
std::string mutated(std::string s, std::mt19937& rng) {
    const std::string alphabet = "0123456789ABCDEFXLQDHMSTRA \n\x01\xFF-";
    int edits = 1 + static_cast<int>(rng() % 4);
    // A cut at position 0 or a long enough erase can empty the text, and the next rng() % s.size()
    // would then divide by zero.
    for (int k = 0; k < edits && !s.empty(); ++k) {
        size_t at = rng() % s.size();
        switch (rng() % 4) {
        case 0: s[at] = alphabet[rng() % alphabet.size()]; break;
        case 1: s.erase(at, rng() % 8); break;
        case 2: s.insert(at, s.substr(rng() % s.size(), rng() % 24)); break;
        default: s.resize(at); break;
        }
    }
    return s;
}

TEST(QuolinkHostileObjects, NeverCrashNorWriteOnError) {
    const std::string caller = quolink::assemble("caller", callerSource);
    const std::string callee = quolink::assemble("callee", calleeSource);
    std::mt19937 rng(15);
    int linked = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        kit::Run run;
        run.args = {"-i", "o.ihx", "-b", "o.bin", "-m", "o.map", "-y", "o.sym", "caller", "callee"};
        // Rounds divisible by 3 mutate both objects, a remainder of 1 keeps the callee whole and a
        // remainder of 2 the caller.
        run.files = {{"caller.o", round % 3 == 2 ? caller : mutated(caller, rng)},
                     {"callee.o", round % 3 == 1 ? callee : mutated(callee, rng)}};
        run.timeoutSeconds = 20;
        kit::Result r = kit::runProgram("quolink", run);
        ASSERT_FALSE(r.timedOut) << "round " << round;
        ASSERT_TRUE(r.status == 0 || r.status == 2) << "round " << round << ": status " << r.status << "\n" << r.err;
        if (r.status == 0) {
            ++linked;
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.written.size(), 4u);
        } else {
            ++refused;
            EXPECT_EQ(r.err.rfind("quolink: ", 0), 0u) << r.err;
            EXPECT_TRUE(r.written.empty()) << "round " << round;
        }
    }
    // More than half of the rounds must be refused and at least one must link, or one branch above
    // would have checked little or nothing.
    EXPECT_GT(refused, 150);
    EXPECT_GT(linked, 0);
}

}  // namespace
