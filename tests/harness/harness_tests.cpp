// The harness itself, run against ordinary system programs.
#include "kit_harness.h"

#include <gtest/gtest.h>



TEST(Harness, CapturesStreamsStatusAndWrittenFiles) {
    kit::Run run;
    // cat prints the seeded "abc" before the second cat appends standard input, so in.txt ends as
    // "abcmore". same.txt keeps its bytes and therefore appears in after but not in written.
    run.args = {"-c", "cat in.txt; cat >> in.txt; echo oops >&2; mkdir -p d; printf x > d/new; exit 3"};
    run.files = {{"in.txt", "abc"}, {"same.txt", "keep"}};
    run.input = "more";
    kit::Result r = kit::runProgram("/bin/sh", run);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "abc");
    EXPECT_EQ(r.err, "oops\n");
    EXPECT_EQ(r.written, (kit::Files{{"d/new", "x"}, {"in.txt", "abcmore"}}));
    EXPECT_EQ(r.after.at("same.txt"), "keep");
}

TEST(Harness, PassesArgv0AndEnvironment) {
    kit::Run run;
    run.args = {"-c", "echo \"$0 $KIT_PROBE\""};
    run.argv0 = "named";
    run.env = {"KIT_PROBE=set"};
    EXPECT_EQ(kit::runProgram("/bin/sh", run).out, "named set\n");
}

TEST(Harness, KillsAProgramThatHangs) {
    kit::Run run;
    // exec replaces the shell, so sleep itself is the process the harness kills; SIGKILL is 9,
    // giving status 137.
    run.args = {"-c", "exec sleep 30"};
    run.timeoutSeconds = 1;
    kit::Result r = kit::runProgram("/bin/sh", run);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.status, 128 + 9);
}

TEST(Harness, ByteHelpers) {
    // The explicit length keeps the bytes after the embedded zero, where a plain literal would end
    // at "A".
    EXPECT_EQ(kit::bytes({0x41, 0x00, 0xFF}), std::string("A\0\xFF", 3));
    EXPECT_EQ(kit::le16(0x1234), "\x34\x12");
    EXPECT_EQ(kit::le32(0x12345678), "\x78\x56\x34\x12");
}
