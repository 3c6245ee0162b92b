// Command line: options first, each value in the next word or attached to
// the letter; then the object files.
#include "options.h"

#include <optional>

const char* const usageText =
    "usage: quolink [-i FILE] [-b FILE] [-m FILE] [-y FILE] [-a AREA=ADDR]... [-g SYMBOL=VALUE]... [-f BYTE] object...\n"
    "  -i FILE          Intel HEX output (the default, named after the first object with .ihx)\n"
    "  -b FILE          raw binary output, lowest to highest address written\n"
    "  -m FILE          map file: areas and global symbols\n"
    "  -y FILE          symbol file, one BB:AAAA NAME line a symbol\n"
    "  -a AREA=ADDR     base address of a relocatable area (-a ADDR: of _CODE)\n"
    "  -g SYMBOL=VALUE  value of a global symbol\n"
    "  -f BYTE          fill byte of the gaps in the binary output (default FF)\n"
    "Numbers are hexadecimal, with or without 0x. An object name without an extension gets .o.\n";

namespace {

std::optional<uint32_t> hexNumber(const std::string& s, uint32_t max) {
    // The prefix is skipped only when something follows it, so a bare "0x" fails at its x.
    size_t i = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') ? 2 : 0;
    if (i == s.size()) return std::nullopt;
    uint32_t v = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + d;
        // Testing after each digit keeps v within max before the next multiplication, so long
        // input is refused before it can overflow.
        if (v > max) return std::nullopt;
    }
    return v;
}

// NAME=VALUE into `into`; each name once. A value alone, for -a, is the
// base of _CODE.
std::string assignment(char letter, const std::string& value, std::map<std::string, uint16_t>& into) {
    size_t eq = value.find('=');
    std::string what = std::string("-") + letter + " " + value;
    // "-a 8000" comes back in as "_CODE=8000"; the added equals sign means this happens only once.
    // A value that is no number falls through to the message below.
    if (eq == std::string::npos && letter == 'a' && hexNumber(value, 0xFFFF)) return assignment(letter, "_CODE=" + value, into);
    if (eq == 0 || eq == std::string::npos) return what + ": expected NAME=VALUE";
    // The split is at the first equals sign, so a second one lands in the value and makes it
    // invalid.
    auto v = hexNumber(value.substr(eq + 1), 0xFFFF);
    if (!v) return what + ": the value is no hexadecimal number up to FFFF";
    // try_emplace leaves an existing entry as it is, so a repeated name is reported and the first
    // value stays. "-a 8000" and "-a _CODE=9000" therefore clash.
    if (!into.try_emplace(value.substr(0, eq), static_cast<uint16_t>(*v)).second)
        return what + ": " + value.substr(0, eq) + " is given twice";
    return {};
}

}  // namespace

std::string withExtension(const std::string& name, const std::string& ext, bool replace) {
    size_t slash = name.find_last_of('/');
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = name.find_last_of('.');
    // The dot must come after the first character of the last path component. In "lib.d/prog" it
    // belongs to the directory, and in ".prog" it starts the name, so neither has an extension.
    bool has = dot != std::string::npos && dot > base;
    if (has && !replace) return name;
    // With replace set, "out/game.o" and ".ihx" give "out/game.ihx"; without an extension, ext is
    // simply appended.
    return (has ? name.substr(0, dot) : name) + ext;
}

std::string parseOptions(int argc, char** argv, Options& o) {
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        std::string word = argv[i];
        if (word.size() < 2) return "unknown option -";
        char letter = word[1];
        // The four file options share one path through this pointer; null leaves a, g and f to be
        // told apart by letter.
        std::string* file = letter == 'i' ? &o.hexFile : letter == 'b' ? &o.binFile : letter == 'm' ? &o.mapFile
                          : letter == 'y' ? &o.symFile : nullptr;
        if (!file && letter != 'a' && letter != 'g' && letter != 'f') return "unknown option " + word;
        std::string value = word.substr(2);
        // "-f00" carries its value, while "-f 00" takes the next word, even one that starts with a
        // dash.
        if (value.empty()) {
            if (i + 1 == argc) return std::string("option -") + letter + " needs a value";
            value = argv[++i];
        }
        std::string error;
        if (file) {
            // A field already filled means the option came before. -f has no such test, so its
            // last value wins.
            if (!file->empty()) return std::string("option -") + letter + " is given twice";
            *file = value;
        } else if (letter == 'f') {
            auto v = hexNumber(value, 0xFF);
            if (!v) return "-f " + value + ": the fill byte is no hexadecimal number up to FF";
            o.fill = static_cast<uint8_t>(*v);
        } else {
            error = assignment(letter, value, letter == 'a' ? o.areaBases : o.symbolValues);
        }
        if (!error.empty()) return error;
    }
    // The first word without a leading dash ends the options; from there on even a word with a
    // dash is an object name. The command line's order is kept, and an empty list is not reported
    // here.
    for (; i < argc; ++i) o.objects.push_back(withExtension(argv[i], ".o", false));
    return {};
}
