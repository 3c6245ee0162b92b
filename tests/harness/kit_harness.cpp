/*
 * Runs a program as a child process in a throwaway directory and turns the outcome into GoogleTest
 * failures. runProgram lays out the input files, forks, points the three standard streams at
 * files, polls for the end, then reads streams and directory tree back into a Result. expectResult
 * compares that with the expected outcome, and checkCase chains the two. Because the streams are
 * files and not pipes, a program with much output never blocks waiting for a reader.
 */
#include "kit_harness.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kit {

std::string programPath(const std::string& name) { return std::string(KIT_BIN_DIR) + "/" + name; }
std::string libraryPath(const std::string& fileName) { return std::string(KIT_LIB_DIR) + "/" + fileName; }
std::string sourcePath(const std::string& relative) { return std::string(KIT_SOURCE_DIR) + "/" + relative; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

std::string le16(uint32_t v) { return bytes({int(v & 0xFF), int((v >> 8) & 0xFF)}); }
// Low half first: 0x12345678 splits into 0x5678 and 0x1234, giving the bytes 78 56 34 12.
std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

TempDir::TempDir() {
    // mkdtemp overwrites the X's in place, so it needs this writable copy, which afterwards holds
    // the real name.
    std::string tmpl = (fs::temp_directory_path() / "kit-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Restores the owner's rights on the top directory in case they were taken away, since removal
    // needs them. The error code overloads keep file system errors from throwing out of the
    // destructor.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

namespace {

// Keys are paths relative to root, such as "d/new". Directories get no entry of their own, so an
// empty one leaves no trace.
Files listFiles(const fs::path& root) {
    Files files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec)) files[fs::relative(it->path(), root).string()] = readFile(it->path().string());
    }
    return files;
}

// Shows binary data readably in failure messages.
std::string printable(const std::string& s) {
    std::string out;
    // Unsigned, so that bytes from 0x80 up print as two hex digits and are not sign-extended. The
    // backslash is escaped too, which keeps a literal "\x41" in the data distinct from an escape.
    for (unsigned char c : s) {
        if (c == '\n') out += "\\n\n";
        else if (c >= 0x20 && c < 0x7F && c != '\\') out.push_back(static_cast<char>(c));
        else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

void expectSame(const char* what, const std::string& actual, const std::string& expected) {
    if (actual == expected) return;
    // If one string is a prefix of the other, this stops at the shorter length: "abc" against
    // "abcmore" differs at byte 3.
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    constexpr size_t limit = 4000;
    ADD_FAILURE() << what << " differs at byte " << at << " (actual " << actual.size() << " bytes, expected "
                  << expected.size() << ")\n--- actual:\n"
                  << printable(actual.substr(0, limit)) << "\n--- expected:\n"
                  << printable(expected.substr(0, limit));
}

}  // namespace

Result runProgram(const std::string& program, const Run& run) {
    TempDir box;
    // The stream files sit beside work, not in it, so the program's own directory listing and the
    // scan afterwards don't include them.
    const fs::path work = fs::path(box.path()) / "work";
    fs::create_directories(work);
    for (const auto& [name, data] : run.files) writeFile((work / name).string(), data);
    const std::string inPath = box.file("stdin"), outPath = box.file("stdout"), errPath = box.file("stderr");
    writeFile(inPath, run.input);

    const std::string path = program.find('/') == std::string::npos ? programPath(program) : program;
    std::vector<std::string> words{run.argv0.empty() ? fs::path(path).filename().string() : run.argv0};
    words.insert(words.end(), run.args.begin(), run.args.end());
    // These pointers refer into words, which must stay unchanged until execv.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    Result result;
    const pid_t pid = fork();
    if (pid == 0) {
        // Comes before execv, so a relative program path containing '/' is resolved from the work
        // directory.
        if (chdir(work.c_str()) != 0) _exit(126);
        int in = open(inPath.c_str(), O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // putenv keeps the pointer instead of copying; run.env outlives its use here, and only the
        // child's environment changes.
        for (const auto& e : run.env) putenv(const_cast<char*>(e.c_str()));
        execv(path.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers
        // inherited from the test process.
        _exit(127);
    }
    if (pid < 0) {
        ADD_FAILURE() << "fork failed: " << std::strerror(errno);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeoutSeconds);
    int wstatus = 0;
    auto pause = std::chrono::microseconds(200);
    // WNOHANG returns 0 while the child is still running. The pause doubles from 200 microseconds
    // up to 20 milliseconds, so short programs are noticed quickly and long ones cost little
    // polling.
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, which also fills wstatus for the status computed below.
            waitpid(pid, &wstatus, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    result.after = listFiles(work);
    // Only files still present are compared with their starting contents, so a deleted file shows
    // up just by its absence from after.
    for (const auto& [name, data] : result.after) {
        auto before = run.files.find(name);
        if (before == run.files.end() || before->second != data) result.written[name] = data;
    }
    return result;
}

void expectResult(const Result& result, const Expected& expect) {
    EXPECT_FALSE(result.timedOut) << "the program did not finish in time";
    EXPECT_EQ(result.status, expect.status) << "exit status; standard error was:\n" << printable(result.err);
    expectSame("standard output", result.out, expect.out);
    expectSame("standard error", result.err, expect.err);
    // Two passes: this one finds files that are absent or differ, the next finds files nobody
    // expected.
    for (const auto& [name, data] : expect.written) {
        auto it = result.written.find(name);
        if (it == result.written.end()) ADD_FAILURE() << "file not written: " << name;
        else expectSame(("file " + name).c_str(), it->second, data);
    }
    for (const auto& [name, data] : result.written)
        if (!expect.written.count(name)) ADD_FAILURE() << "unexpected file written: " << name << " (" << data.size() << " bytes)";
}

void checkCase(const std::string& program, const Case& c) { expectResult(runProgram(program, c.run), c.expect); }

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

}  // namespace kit
