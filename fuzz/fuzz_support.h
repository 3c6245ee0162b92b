// What every fuzz target shares: a scratch folder that is the working
// directory while a program's code runs on an input, and a command line
// built from words of the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The scratch folder is $KIT_FUZZ_SCRATCH, or else a fresh folder under the
// system's temporary directory that is removed when the process ends.
// Programs run inside it, so that every relative name they open lands in
// it; their standard input reads from /dev/null.
class Scratch {
public:
    static Scratch& get();

    // Runs `body` with the scratch folder as the working directory, then
    // empties the folder and returns to the working directory of before
    // (the fuzzer reads and writes its corpus by names relative to that).
    template <typename Body>
    void run(Body body) {
        enter();
        body();
        leave();
    }

private:
    Scratch();
    void enter();
    void leave();
    std::string path_;
    int previous_ = -1;  // the working directory of before, open
};

// Creates or replaces a file in the working directory.
void writeFile(const char* name, const uint8_t* data, size_t size);

// Splits the bytes at each byte 0x01 into at most six files, named a, b, ...
// with `extension` ("a.asm", "b.asm"; the sixth takes the rest), and
// returns how many were written.
int writeFiles(const uint8_t* data, size_t size, const char* extension);

// The argument vector for a program's main function.
class CommandLine {
public:
    explicit CommandLine(std::string program) { add(std::move(program)); }
    void add(std::string word);
    // Adds the words of `text`, separated by blanks or NUL bytes. A word with a '/' or one
    // that is ".." is left out: no name may lead out of the scratch folder.
    void addWords(std::string_view text);
    // True when a word after the program's name does not begin with '-'.
    bool hasName() const;
    int argc() const { return static_cast<int>(words_.size()); }
    // Valid until the next add.
    char** argv();

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

// An input that starts with a line of text (option words and names) and
// goes on with the bytes of a file. The line ends at the first '\n' within
// `limit` bytes; without one the line is empty and every byte is the file's.
struct LineAndBytes {
    std::string_view line;
    const uint8_t* bytes;
    size_t size;
};
LineAndBytes splitFirstLine(const uint8_t* data, size_t size, size_t limit);

}  // namespace fuzz
