// The assembler linked into the test and run several times in one process
// through quorelMain: every run must write what the program writes when it
// runs alone, whatever the runs before it did.
#include "kit_harness.h"
#include "quorel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const kit::Files sources = {
    {"prog.asm",
     "\t.title In process\n\t.module m\n\t.area DATA (OVR)\nstart::\t.db 1, <start, >start\n"
     "1$:\t.dw 1$, later, ext\n\t.globl ext\n\t.include \"inc.asm\"\n\t.area _CODE\n"
     "\tld a,#3\n\tjr 1$\n1$:\tjp start\nlater = . + 4\n\t.if later\n\t.ascii \"yes\\n\"\n\t.endif\n"
     "\t.dmg\n\tldh a,(0x10)\n\t.z80\n\tundefined_here\n"},
    {"inc.asm", "inner:\t.blkb 3\n\t.dw inner\n"},
};

// One run of quorelMain in a fresh folder holding `files`: its status and
// every file the folder holds after it.
std::pair<int, kit::Files> runInProcess(const std::vector<std::string>& args, const kit::Files& files,
                                        const runlimits& limits = {}) {
    fs::path dir = fs::temp_directory_path() / ("quorel-inprocess-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, bytes] : files) kit::writeFile((dir / name).string(), bytes);
    fs::path before = fs::current_path();
    fs::current_path(dir);
    std::vector<std::string> words = {"quorel"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int status = quorelMain(static_cast<int>(words.size()), argv.data(), limits);
    fs::current_path(before);
    kit::Files after;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) after[fs::relative(e.path(), dir).string()] = kit::readFile(e.path().string());
    fs::remove_all(dir);
    return {status, after};
}

TEST(QuorelInProcess, EveryRunWritesWhatTheProgramWrites) {
    struct Step {
        std::vector<std::string> args;
        kit::Files files;
    };
    const std::vector<Step> steps = {
        {{"-los", "prog"}, sources},
        {{"-los", "prog"}, sources},  // the same run again
        {{"-o", "-x", "prog", "missing"}, sources},  // fails at the second source
        {{"-losz", "-g", "-a", "-ff", "prog"}, sources},
        {{"-l", "prog.asm", "prog"}, sources},  // refused
        {{"-lowq", "-p", "prog"}, sources},
        {{"-los", "prog"}, sources},
    };
    for (const Step& step : steps) {
        kit::Run run;
        run.args = step.args;
        run.files = step.files;
        kit::Result alone = kit::runProgram("quorel", run);
        auto [status, files] = runInProcess(step.args, step.files);
        std::string what = "quorel";
        for (const std::string& a : step.args) what += " " + a;
        EXPECT_EQ(status, alone.status) << what;
        EXPECT_EQ(files, alone.after) << what;
    }
}

// The limits a caller gives hold for that run only: two include files and
// two expanded lines of 100 characters, then the third include file is
// refused (i) and the expansion ends (x).
TEST(QuorelInProcess, LowerLimitsHoldForTheirRun) {
    const kit::Files files = {{"main.asm", "\t.include \"e\"\n\t.include \"e\"\n\t.include \"e\"\n"
                                           "\t.rept 3\n\t.db 1\n\t.endm\n"},
                              {"e.asm", ""}};
    auto [status, out] = runInProcess({"-l", "-x", "main"}, files, runlimits{2, {2, 100}});
    EXPECT_EQ(status, 2);
    const std::string& listing = out["main.lst"];
    EXPECT_NE(listing.find("\niq                            3 \t.include \"e\"\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\n   0001 01                    6 \t.db 1\n"
                           "x                             6 \n"),
              std::string::npos)
        << listing;
    EXPECT_EQ(runInProcess({"-l", "-x", "main"}, files).first, 0) << "the next run has the whole budget again";
}

}  // namespace
