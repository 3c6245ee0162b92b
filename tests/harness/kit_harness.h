// Runs a built program of the kit in a fresh temporary directory and captures
// everything it does: standard output, standard error, exit status and every
// file it creates or changes. Test tables describe a case as a Run and an
// Expected; expectResult compares the whole outcome.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kit {

// Relative path inside the work directory -> file contents (raw bytes).
using Files = std::map<std::string, std::string>;

struct Run {
    std::vector<std::string> args;  // arguments after the program name
    std::string input;              // standard input; it ends after these bytes
    Files files;                    // created in the work directory beforehand
    std::vector<std::string> env;   // extra "NAME=value" environment entries
    std::string argv0;              // first command-line word; default: program name
    int timeoutSeconds = 120;       // the program is killed after this long
};

struct Result {
    std::string out;
    std::string err;
    int status = -1;       // exit status; 128 + signal number when killed
    bool timedOut = false;
    Files written;         // files that are new or whose bytes changed
    Files after;           // every file in the work directory after the run
};

struct Expected {
    std::string out;
    std::string err;
    int status = 0;
    Files written;         // exactly the files the run must create or change
};

// One row of a table of cases.
struct Case {
    std::string name;      // a test name: letters, digits and underscores
    Run run;
    Expected expect;
};

// Full path of a program in the build's bin directory.
std::string programPath(const std::string& name);
// Full path of a library in the build's lib directory.
std::string libraryPath(const std::string& fileName);
// Full path of a file of the source tree, relative to its top.
std::string sourcePath(const std::string& relative);

// Runs `program` (a name in build/bin, or a path containing '/').
Result runProgram(const std::string& program, const Run& run);

// Adds GoogleTest failures for every difference between result and expect.
void expectResult(const Result& result, const Expected& expect);

// Runs a case and checks it: runProgram + expectResult.
void checkCase(const std::string& program, const Case& c);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// Bytes from a list of values 0..255, for writing fixtures inline.
std::string bytes(std::initializer_list<int> values);
// Little-endian 16- and 32-bit values as bytes.
std::string le16(uint32_t value);
std::string le32(uint32_t value);

// A temporary directory removed again when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& relative) const { return path_ + "/" + relative; }
private:
    std::string path_;
};

// Lets GoogleTest print a Case by its name in parameterised tests.
void PrintTo(const Case& c, std::ostream* os);

}  // namespace kit

// Test-name generator for INSTANTIATE_TEST_SUITE_P over a vector of kit::Case.
#define KIT_CASE_NAME [](const ::testing::TestParamInfo<::kit::Case>& info) { return info.param.name; }
