// Relocation: every text record goes into the memory image at the place of
// its module's part of its area, each relocated field resolved against its
// area or symbol. A relocated field takes two bytes of its T line; a byte
// field leaves one byte in memory. Then the image is checked: absolute
// areas within 0xFFFF, no two areas on the same addresses, paged areas
// within one page.
#include "hex.h"
#include "link.h"

#include <algorithm>
#include <set>

namespace {

// Addresses that an area occupies in the output, end exclusive.
struct Claim {
    uint32_t from, to;
    int area;
};

class Relocator {
public:
    explicit Relocator(Link& link) : link_(link) {}
    void run();

private:
    Link& link_;
    std::vector<Claim> claims_;
    std::vector<uint32_t> absLow_, absHigh_;  // per area: span written by an absolute area
    std::set<int> pastEnd_;                   // absolute areas with bytes past 0xFFFF

    void record(int m, const ObjText& t);
    bool field(int m, const ObjText& t, const ObjReloc& e, uint32_t address, uint8_t* out, int& width);
    void error(int m, const ObjText& t, uint32_t address, const std::string& what);
    void checkOverlaps();
    void checkPages();
};

void Relocator::error(int m, const ObjText& t, uint32_t address, const std::string& what) {
    link_.errors.push_back(link_.modules[m].file + ":" + std::to_string(t.line) + ": module " +
                           link_.modules[m].label() + ", area " + link_.areas[link_.areaOf[m][t.area]].name +
                           ", address " + addressText(address) + ": " + what);
}

// Resolves the field of entry e, to be stored at `address`; puts its bytes
// at out and their count in width.
bool Relocator::field(int m, const ObjText& t, const ObjReloc& e, uint32_t address, uint8_t* out, int& width) {
    const Module& mod = link_.modules[m];
    const uint8_t* p = &mod.bytes[t.data + e.offset - 2];
    uint32_t value = mod.hilo ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
    value += e.mode & REL_SYMBOL ? link_.symbolValue[m][e.index] : link_.partBase[m][e.index];
    width = e.mode & REL_BYTE ? 1 : 2;
    if (e.mode & REL_PCREL) {
        if (e.mode & REL_HIGH) {
            error(m, t, address, "a relative branch cannot take the high byte of its target");
            return false;
        }
        uint32_t target = value & 0xFFFF;
        value -= address + width;
        int distance = static_cast<int16_t>(value & 0xFFFF);
        if (width == 1 && (distance < -128 || distance > 127)) {
            error(m, t, address, "relative branch to " + hex4(target) + " out of range (" + std::to_string(distance) +
                                     ", not within -128..127)");
            return false;
        }
    } else if (e.mode & (REL_BYTESEL | REL_BYTE)) {
        // A byte selection: the byte stands alone, or as the value of a word.
        value = e.mode & REL_HIGH ? value >> 8 & 0xFF : value & 0xFF;
    }
    if (width == 1) {
        out[0] = static_cast<uint8_t>(value);
    } else {
        out[mod.hilo ? 1 : 0] = static_cast<uint8_t>(value);
        out[mod.hilo ? 0 : 1] = static_cast<uint8_t>(value >> 8);
    }
    return true;
}

void Relocator::record(int m, const ObjText& t) {
    const Module& mod = link_.modules[m];
    const int a = link_.areaOf[m][t.area];
    const LinkArea& area = link_.areas[a];
    const uint32_t partSize = area.absolute ? 0x10000 : mod.areas[t.area].size;
    const uint32_t start = link_.partBase[m][t.area] + t.address;
    uint32_t address = start;
    const ObjReloc* e = t.nreloc ? &mod.relocs[t.reloc] : nullptr;
    const ObjReloc* end = e ? e + t.nreloc : nullptr;
    for (uint32_t i = 0; i < t.count;) {
        uint8_t out[2];
        int width = 1;
        uint32_t step = 1;
        if (e != end && e->offset == i + 2) {
            if (!field(m, t, *e, address, out, width)) return;
            step = 2;
            ++e;
        } else {
            out[0] = mod.bytes[t.data + i];
        }
        if (address - link_.partBase[m][t.area] + width > partSize) {
            if (!area.absolute) {
                error(m, t, address, "the text runs past the end of the module's part of the area (size " +
                                         hex4(partSize) + ")");
                return;
            }
            pastEnd_.insert(a);
            return;
        }
        for (int k = 0; k < width; ++k) {
            link_.image[address + k] = out[k];
            link_.written[address + k] = true;
        }
        address += width;
        i += step;
    }
    if (area.absolute && address > start) {
        claims_.push_back({start, address, a});
        absLow_[a] = std::min(absLow_[a], start);
        absHigh_[a] = std::max(absHigh_[a], address);
    }
}

// Sorted by start, each claim is compared with the furthest-reaching claim
// before it: any two claims of different areas that share addresses are found.
void Relocator::checkOverlaps() {
    for (size_t a = 0; a < link_.areas.size(); ++a) {
        const LinkArea& area = link_.areas[a];
        if (!area.absolute && area.size > 0) claims_.push_back({area.base, area.base + area.size, static_cast<int>(a)});
    }
    std::sort(claims_.begin(), claims_.end(), [](const Claim& x, const Claim& y) { return x.from < y.from; });
    std::set<std::pair<int, int>> reported;
    const Claim* reach = nullptr;
    for (const Claim& c : claims_) {
        if (reach && c.from < reach->to && c.area != reach->area) {
            auto pair = std::minmax(c.area, reach->area);
            if (reported.insert(pair).second)
                link_.errors.push_back("areas " + link_.areas[reach->area].name + " and " + link_.areas[c.area].name +
                                       " overlap at " + hex4(c.from) + "-" + hex4(std::min(c.to, reach->to) - 1));
        }
        if (!reach || c.to > reach->to) reach = &c;
    }
}

void Relocator::checkPages() {
    for (const LinkArea& area : link_.areas)
        if ((area.flags & AREA_PAG) && area.size > 0 && (area.base >> 8) != ((area.base + area.size - 1) >> 8))
            link_.errors.push_back("paged area " + area.name + " (base " + hex4(area.base) + ", size " +
                                   addressText(area.size) + ") does not fit within one 256-byte page");
}

void Relocator::run() {
    absLow_.assign(link_.areas.size(), 0x10000);
    absHigh_.assign(link_.areas.size(), 0);
    for (size_t m = 0; m < link_.modules.size(); ++m)
        for (const ObjText& t : link_.modules[m].text) record(static_cast<int>(m), t);
    for (size_t a = 0; a < link_.areas.size(); ++a) {
        LinkArea& area = link_.areas[a];
        if (!area.absolute) continue;
        if (pastEnd_.count(static_cast<int>(a))) link_.errors.push_back("absolute area " + area.name + " runs past FFFF");
        if (absHigh_[a] > 0) {
            area.base = absLow_[a];
            area.size = absHigh_[a] - absLow_[a];
        }
    }
    checkOverlaps();
    checkPages();
}

}  // namespace

void relocate(Link& link) { Relocator(link).run(); }
