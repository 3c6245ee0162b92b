// The object file reader: the radix line, the header, the module, symbol and
// area lines, then pairs of text and relocation lines. Everything is checked
// as it is read, so that the later stages may index areas, symbols and
// bytes without further tests.
#include "object.h"

#include "hex.h"

#include <array>
#include <optional>
#include <unordered_set>

namespace {

// Reads one file from front to back and fills the module as it goes. The text views point into the
// caller's bytes and file_ is a reference, so both must outlive the reader. The first error ends
// the reading and may leave the module partly filled.
class Reader {
public:
    Reader(const std::string& file, std::string_view bytes, Module& m) : file_(file), rest_(bytes), m_(m) {}
    std::string run();

private:
    // One line split into blank-separated words.
    std::string_view text_, tag_;           // the line being read, and its first word
    // Filled only by split(), so it does not describe the current line while a T or R line is
    // being read.
    std::vector<std::string_view> words_;  // its words, once split
    const std::string& file_;
    std::string_view rest_;
    Module& m_;
    int line_ = 0;
    // Set by the radix line before any number is read; number() and bytesOf() both depend on it.
    int radix_ = 16;
    size_t nareas_ = 0, nsymbols_ = 0;
    std::string error_;
    // Members rather than locals, so that their storage is reused from one record to the next.
    std::vector<uint8_t> t_, r_;  // the bytes of the T and R lines being read
    std::unordered_set<std::string> symbolNames_, areaNames_;

    bool nextLine();
    void split();
    bool fail(const std::string& what);
    std::optional<uint32_t> number(std::string_view w, uint32_t max);
    bool name(std::string_view w, std::string& out);
    bool radixLine();
    bool headerLine();
    bool moduleLine();
    bool symbolLine();
    bool areaLine();
    bool textPair();
    // Joins two bytes in the order the radix line chose: 12 34 is 0x1234 with the high byte first,
    // else 0x3412.
    uint16_t word(const uint8_t* p) const { return m_.hilo ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]); }
    bool bytesOf(std::vector<uint8_t>& out);
};

// Keeps the first message, so a caller may report a more general one afterwards without hiding the
// cause. The result is always false, which lets a check end with "return fail(...)".
bool Reader::fail(const std::string& what) {
    if (error_.empty()) error_ = file_ + ":" + std::to_string(line_) + ": " + what;
    return false;
}

// Takes the next line and its first word; false at the end of the file. A
// line cut off before its newline is a truncated file.
bool Reader::nextLine() {
    // False without an error means the end of the file, false with one means a bad line; callers
    // tell them apart by error_.
    if (rest_.empty()) return false;
    ++line_;
    size_t end = rest_.find('\n');
    if (end == std::string_view::npos) return fail("truncated: the last line has no newline");
    text_ = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    // Accepts lines that end in CR LF.
    if (!text_.empty() && text_.back() == '\r') text_.remove_suffix(1);
    size_t first = text_.find_first_not_of(" \t");
    if (first == std::string_view::npos) return fail("empty line");
    text_.remove_prefix(first);
    // Without a blank in the line, find_first_of gives npos and the whole line becomes the tag.
    tag_ = text_.substr(0, text_.find_first_of(" \t"));
    return true;
}

// Splits the line into words_, for the records read by their words.
void Reader::split() {
    words_.clear();
    for (size_t i = 0; i < text_.size();) {
        if (text_[i] == ' ' || text_[i] == '\t') {
            ++i;
            continue;
        }
        // Each word is a view into the line, not a copy; runs of blanks yield no empty words.
        size_t j = i;
        while (j < text_.size() && text_[j] != ' ' && text_[j] != '\t') ++j;
        words_.push_back(text_.substr(i, j - i));
        i = j;
    }
}

// The value of each character as a digit; 99 for none.
constexpr std::array<uint8_t, 256> digitValues = [] {
    std::array<uint8_t, 256> t{};
    // 99 lies above every radix used here, so one comparison with radix_ rejects both non-digits
    // and digits too large for the radix.
    t.fill(99);
    for (int c = '0'; c <= '9'; ++c) t[c] = static_cast<uint8_t>(c - '0');
    // Fills upper and lower case together: 'B' and 'b' both become 11.
    for (int c = 'A'; c <= 'F'; ++c) t[c] = t[c + 'a' - 'A'] = static_cast<uint8_t>(c - 'A' + 10);
    return t;
}();

std::optional<uint32_t> Reader::number(std::string_view w, uint32_t max) {
    // Eight digits are at most FFFFFFFF even in radix 16, so v cannot overflow before it is
    // compared with max.
    if (w.empty() || w.size() > 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : w) {
        // The cast keeps characters above 127 from becoming negative indexes where char is signed.
        unsigned d = digitValues[static_cast<uint8_t>(c)];
        if (d >= static_cast<unsigned>(radix_)) return std::nullopt;
        v = v * radix_ + d;
    }
    if (v > max) return std::nullopt;
    return v;
}

// Names are printable characters without blanks.
bool Reader::name(std::string_view w, std::string& out) {
    // Where char is signed, bytes above 127 are negative and fail the first test; where it is
    // unsigned, they fail the second. The output is assigned only once the whole name has passed.
    for (char c : w)
        if (c <= ' ' || c > '~') return fail("a name holds a character that is not printable");
    out = w;
    return true;
}

bool Reader::radixLine() {
    static constexpr struct {
        char tag;
        int radix;
    } radixes[] = {{'X', 16}, {'Q', 8}, {'D', 10}};
    // The first letter picks the radix and the second the byte order: "XL" is hexadecimal with the
    // low byte first, "DH" decimal with the high byte first.
    if (words_.size() == 1 && words_[0].size() == 2 && (words_[0][1] == 'L' || words_[0][1] == 'H'))
        for (const auto& r : radixes)
            if (words_[0][0] == r.tag) {
                radix_ = r.radix;
                m_.hilo = words_[0][1] == 'H';
                return true;
            }
    return fail("not an object file: the first line is no radix line (XL, QL or DL)");
}

bool Reader::headerLine() {
    const auto& w = words_;
    if (w.size() != 6 || w[0] != "H" || w[2] != "areas" || w[4] != "global" || w[5] != "symbols")
        return fail("expected the header line \"H n areas n global symbols\"");
    // The counts are written in the file's own radix, so "H 10 areas" means 16 areas after XL but
    // 10 after DL. They cap the A and S lines as these arrive and are compared again at the end.
    auto a = number(w[1], 0xFFFF), s = number(w[3], 0xFFFF);
    if (!a || !s) return fail("bad count in the header line");
    nareas_ = *a;
    nsymbols_ = *s;
    return true;
}

bool Reader::moduleLine() {
    if (words_.size() != 2) return fail("expected \"M name\"");
    return name(words_[1], m_.name);
}

bool Reader::symbolLine() {
    const auto& w = words_;
    // The last word joins the kind and the value, as in "Def0100", so it needs three letters and
    // at least one digit.
    if (w.size() != 3 || w[2].size() < 4) return fail("expected \"S name Def|Ref value\"");
    ObjSymbol s;
    std::string_view kind = w[2].substr(0, 3);
    if (kind != "Def" && kind != "Ref") return fail("S line: expected Def or Ref");
    s.defined = kind == "Def";
    auto v = number(w[2].substr(3), 0xFFFF);
    if (!v) return fail("S line: bad value");
    s.value = static_cast<uint16_t>(*v);
    // The symbol belongs to the latest A line. Converting before subtracting gives -1 when there
    // is no area yet, rather than a wrapped unsigned value.
    s.area = static_cast<int>(m_.areas.size()) - 1;
    if (!name(w[1], s.name)) return false;
    if (m_.symbols.size() >= nsymbols_) return fail("more S lines than the header counts");
    // Duplicates are refused even when one is Def and the other Ref. A symbol's position in the
    // list is the index that relocation entries use, so the order of the S lines must be kept.
    if (!symbolNames_.insert(s.name).second) return fail("symbol " + s.name + " listed twice");
    m_.symbols.push_back(std::move(s));
    return true;
}

bool Reader::areaLine() {
    const auto& w = words_;
    if (w.size() != 6 || w[2] != "size" || w[4] != "flags") return fail("expected \"A name size n flags n\"");
    ObjArea a;
    auto size = number(w[3], 0xFFFF), flags = number(w[5], 0xFF);
    if (!size) return fail("A line: bad size");
    // Only the known bits may be set: 18 passes as AREA_ABS with AREA_PAG, while 01 is refused.
    if (!flags || (*flags & ~AREA_KNOWN)) return fail("A line: bad flags");
    a.size = static_cast<uint16_t>(*size);
    a.flags = static_cast<int>(*flags);
    if (!name(w[1], a.name)) return false;
    if (m_.areas.size() >= nareas_) return fail("more A lines than the header counts");
    // Checked after the count, so a surplus line is reported as surplus even if its name is also a
    // repeat. As with symbols, the position becomes the index used later.
    if (!areaNames_.insert(a.name).second) return fail("area " + a.name + " listed twice");
    m_.areas.push_back(std::move(a));
    return true;
}

// The bytes after the tag of a T or R line; these lines are most of a file
// and are read without splitting them into words first.
bool Reader::bytesOf(std::vector<uint8_t>& out) {
    out.clear();
    // nextLine() has removed leading blanks, so the tag sits at the start of text_ and its length
    // leads to the first byte.
    const char* p = text_.data() + tag_.size();
    const char* end = text_.data() + text_.size();
    while (p < end) {
        if (*p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        const char* word = p;
        uint32_t v = 0;
        bool ok = true;
        // A bad digit only clears ok, and the scan goes on to the end of the word so that the
        // message can show all of it. A word longer than eight characters fails too, so a wrapped
        // v is never accepted.
        for (; p < end && *p != ' ' && *p != '\t'; ++p) {
            unsigned d = digitValues[static_cast<uint8_t>(*p)];
            ok = ok && d < static_cast<unsigned>(radix_) && p - word < 8;
            v = v * radix_ + d;
        }
        if (!ok || v > 0xFF) return fail(std::string(tag_) + " line: bad byte " + std::string(word, p));
        out.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

// A T line and the R line that must follow it.
bool Reader::textPair() {
    std::vector<uint8_t>& t = t_;
    std::vector<uint8_t>& r = r_;
    if (!bytesOf(t)) return false;
    if (t.size() < 2) return fail("T line without its address");
    ObjText rec;
    // Taken now, because nextLine() below moves line_ on to the R line.
    rec.line = line_;
    rec.address = word(&t[0]);
    // nextLine() replaces text_ and tag_; the T bytes survive because they were already copied
    // into t_.
    if (!nextLine()) return error_.empty() ? fail("truncated: T line without its R line") : false;
    if (tag_ != "R") return fail("expected the R line of the T line before");
    if (!bytesOf(r)) return false;
    // After the four bytes of the area reference, each entry is mode, offset and a two-byte index.
    // With the low byte first, 02 05 03 00 means symbol 3 at offset 5.
    if (r.size() < 4 || (r.size() - 4) % 4 != 0 || r[0] != 0 || r[1] != 0)
        return fail("R line: expected the area reference 00 00 nn nn and 4-byte entries");
    rec.area = word(&r[2]);
    if (static_cast<size_t>(rec.area) >= m_.areas.size()) return fail("R line: no area " + std::to_string(rec.area));
    rec.reloc = static_cast<uint32_t>(m_.relocs.size());
    // Offsets count the two address bytes, so the first data byte is at 2.
    size_t next = 2;  // the first T byte that a field may start at
    for (size_t i = 4; i < r.size(); i += 4) {
        ObjReloc e{r[i], r[i + 1], word(&r[i + 2])};
        if (e.mode & ~REL_KNOWN) return fail("R line: unknown relocation mode " + hex2(e.mode));
        // Each entry covers two bytes, and the entries must rise without overlap. In a T line of 6
        // bytes, offsets 2 and 4 pass; 3 after 2 fails because next is 4, and 5 fails because 5 +
        // 2 is past 6.
        if (e.offset < next || e.offset + 2u > t.size())
            return fail("R line: field offset " + std::to_string(e.offset) + " outside the T line or overlapping");
        // The limits are final here, since run() refuses S and A lines once a T line has been
        // seen.
        size_t limit = e.mode & REL_SYMBOL ? m_.symbols.size() : m_.areas.size();
        if (e.index >= limit)
            return fail(std::string("R line: no ") + (e.mode & REL_SYMBOL ? "symbol " : "area ") + std::to_string(e.index));
        next = e.offset + 2u;
        m_.relocs.push_back(e);
    }
    rec.nreloc = static_cast<uint32_t>(m_.relocs.size()) - rec.reloc;
    // The record keeps positions in the shared pools instead of pointers, which would become
    // invalid when the vectors grow. The address bytes are left out, so relocation offset 2 refers
    // to the first byte stored.
    rec.data = static_cast<uint32_t>(m_.bytes.size());
    rec.count = static_cast<uint32_t>(t.size() - 2);
    m_.bytes.insert(m_.bytes.end(), t.begin() + 2, t.end());
    m_.text.push_back(rec);
    return true;
}

std::string Reader::run() {
    m_.file = file_;
    // An empty file leaves no error from nextLine(), so it gets its own message without a line
    // number.
    if (!nextLine()) return error_.empty() ? file_ + ": not an object file: it is empty" : error_;
    split();
    if (!radixLine()) return error_;
    // If nextLine() already reported a bad line, fail() keeps that message; the test below then
    // covers both cases.
    if (!nextLine()) fail("truncated: no header line");
    if (!error_.empty()) return error_;
    split();
    if (!headerLine()) return error_;
    bool text = false;
    while (nextLine()) {
        // Copied because textPair() moves tag_ on to the R line.
        std::string_view tag = tag_;
        if (tag != "T") split();
        bool ok;
        if (tag == "T") {
            text = true;
            ok = textPair();
        } else if (text && (tag == "M" || tag == "S" || tag == "A")) {
            ok = fail(std::string(tag) + " line after the text records");
        } else if (tag == "M") {
            // At most one M line, ahead of the S and A lines; a second one finds the name already
            // set.
            ok = m_.name.empty() && m_.symbols.empty() && m_.areas.empty() ? moduleLine() : fail("M line out of place");
        } else if (tag == "S") {
            ok = symbolLine();
        } else if (tag == "A") {
            ok = areaLine();
        } else {
            ok = fail(tag == "R" ? "R line without a T line" : "unknown line " + std::string(tag));
        }
        if (!ok) return error_;
    }
    // The loop ends both at the end of the file and on a line nextLine() refused, so the error
    // must be looked at before the counts.
    if (!error_.empty()) return error_;
    // Surplus lines were refused on arrival, so a difference here means that some are missing.
    if (m_.areas.size() != nareas_ || m_.symbols.size() != nsymbols_)
        fail("truncated: the header counts " + std::to_string(nareas_) + " areas and " + std::to_string(nsymbols_) +
             " global symbols, the file ends with " + std::to_string(m_.areas.size()) + " and " +
             std::to_string(m_.symbols.size()));
    return error_;
}

}  // namespace

std::string readObject(const std::string& file, std::string_view bytes, Module& m) {
    return Reader(file, bytes, m).run();
}
