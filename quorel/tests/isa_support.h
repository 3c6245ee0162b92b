// Helpers of the instruction-set tests: assemble a source with the real
// program and read back the bytes, symbols and relocation of its object file.
#pragma once

#include "kit_harness.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace isa {

struct Assembled {
    kit::Result result;
    std::string object;                  // the object file's text
    std::map<int, int> image;            // address -> byte, from the T lines
    std::map<std::string, int> symbols;  // defined symbols of the S lines
    bool relocated = false;              // some R line holds more than its area reference
};

// Runs quorel on `source` as t.asm and reads t.o. Without a selection
// directive in the source, the Z80 is in force.
Assembled assemble(const std::string& source);

// Reads the T, R and S lines of an object file into `a`.
void readObject(const std::string& object, Assembled& a);

// The bytes of image addresses [from, to) as upper-case hexadecimal
// separated by blanks; `to` -1 means to the end.
std::string bytesOf(const std::map<int, int>& image, int from = 0, int to = -1);

// The same for raw bytes.
std::string hexOf(const std::string& raw);

// A source and what quorel makes of it: the bytes of its object file and the
// error letters of one line, in the order printed.
struct Encoding {
    std::string name;
    std::string source;
    std::string bytes;
    std::string errors;
    int line = 0;  // the line of the errors; 0 for the last
};

void PrintTo(const Encoding& e, std::ostream* os);

// Assembles e.source and checks standard error, the exit status and the
// bytes; the bytes must be absolute (no relocation).
void checkEncoding(const Encoding& e);

// The standard-error line of error `letter` on line `line` of t.asm.
std::string errorLine(int line, char letter);

// The GNU assembler of binutils-z80, the independent reference.
bool haveGnu();

struct GnuOutput {
    int status = -1;
    std::string errors;
    std::string bytes;                  // the text section
    std::map<std::string, int> labels;  // label -> offset in the text section
};

// Assembles `main` of `files` with -march=`march` and the extra arguments.
GnuOutput gnuAssemble(const std::string& march, const kit::Files& files, const std::string& main,
                      const std::vector<std::string>& extra = {});

}  // namespace isa
