/*
 * Gives each fuzz input an empty folder to work in and cuts the input into words and files. A run
 * is enter(), the program, then leave(), which empties the folder so that nothing carries over to
 * the next input. The working directory and standard input belong to the whole process, so runs
 * must not overlap. Failed setup aborts.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fuzz {

namespace {

// NUL separates too, because an argument ends at its first NUL.
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\0'; }

// Going on in the wrong folder would let a program write there.
[[noreturn]] void fail(const char* what, const std::string& path) {
    std::fprintf(stderr, "fuzz: cannot %s %s\n", what, path.c_str());
    std::abort();
}

}  // namespace

Scratch& Scratch::get() {
    static Scratch scratch;
    return scratch;
}

Scratch::Scratch() {
    std::error_code error;
    // An empty variable counts as unset.
    if (const char* given = std::getenv("KIT_FUZZ_SCRATCH"); given && *given) {
        std::filesystem::create_directories(given, error);
        // Made absolute because enter() and leave() use it from other working directories.
        path_ = std::filesystem::absolute(given, error).string();
    } else {
        std::string pattern = (std::filesystem::temp_directory_path(error) / "kit-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) fail("create", pattern);
        path_ = pattern;
        // The exit handler can capture nothing, and path_ is destroyed before it runs. This copy
        // is constructed before the handler is registered, so it outlives it.
        static std::string removeAtExit;
        removeAtExit = path_;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
    }
    if (!std::freopen("/dev/null", "r", stdin)) fail("open", "/dev/null");
    // Must come before enter(), while "." is still the old directory.
    previous_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (previous_ < 0) fail("open", "the working directory");
    // What an earlier process left in a given folder goes first.
    enter();
    leave();
}

void Scratch::enter() {
    if (chdir(path_.c_str()) != 0) fail("enter", path_);
    // A program that read to the end of input leaves the end-of-file mark set.
    std::clearerr(stdin);
}

void Scratch::leave() {
    // A program may have moved to another folder inside the scratch folder.
    if (chdir(path_.c_str()) != 0) fail("enter", path_);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path_, error)) {
        // Write permission first: a folder without it could not be emptied.
        std::error_code ignored;
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(entry.path(), ignored);
    }
    if (fchdir(previous_) != 0) fail("return to", "the working directory");
}

void writeFile(const char* name, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(name, "wb");
    if (!file) fail("create", name);
    // With size 0 the data may be null; the file is still created.
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

int writeFiles(const uint8_t* data, size_t size, const char* extension) {
    constexpr int maxFiles = 6;
    const uint8_t* begin = data;
    const uint8_t* end = data + size;
    for (int n = 0; n < maxFiles; ++n) {
        // The bytes x, 0x01, y give a and b and return 2; a trailing 0x01 adds an empty file, and
        // empty input gives one empty file.
        const uint8_t* stop = n + 1 < maxFiles ? std::find(begin, end, 0x01) : end;
        const std::string name = std::string(1, static_cast<char>('a' + n)) + extension;
        writeFile(name.c_str(), begin, static_cast<size_t>(stop - begin));
        if (stop == end) return n + 1;
        begin = stop + 1;
    }
    return maxFiles;
}

void CommandLine::add(std::string word) { words_.push_back(std::move(word)); }

void CommandLine::addWords(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i])) ++i;
        size_t end = i;
        while (end < text.size() && !isSeparator(text[end])) ++end;
        const std::string_view word = text.substr(i, end - i);
        // The word is empty when the text ends in separators.
        if (!word.empty() && word.find('/') == std::string_view::npos && word != "..") add(std::string(word));
        i = end;
    }
}

bool CommandLine::hasName() const {
    return std::any_of(words_.begin() + 1, words_.end(), [](const std::string& word) { return word[0] != '-'; });
}

char** CommandLine::argv() {
    pointers_.clear();
    // Rebuilt on each call, since adding a word can move the strings.
    for (std::string& word : words_) pointers_.push_back(word.data());
    pointers_.push_back(nullptr);
    return pointers_.data();
}

LineAndBytes splitFirstLine(const uint8_t* data, size_t size, size_t limit) {
    const size_t searched = size < limit ? size : limit;
    const void* newline = std::memchr(data, '\n', searched);
    if (!newline) return {{}, data, size};
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(newline) - data);
    // For "-r", a newline and "ABC", length is 2 and 6 - 2 - 1 = 3 bytes remain. Both parts point
    // into data.
    return {{reinterpret_cast<const char*>(data), length}, data + length + 1, size - length - 1};
}

}  // namespace fuzz
