// The map file: every area with its base, size and flags and where each
// module's part of it landed; the global symbols sorted by name and by
// address, each with its area and the module that defines it.
#include "hex.h"
#include "outputs.h"

#include <algorithm>

namespace {

std::string pad(const std::string& s, size_t width) { return s + std::string(width > s.size() ? width - s.size() : 0, ' '); }

std::string kind(int flags) {
    std::string k = flags & AREA_ABS ? "ABS" : flags & AREA_OVR ? "OVR" : "CON";
    return flags & AREA_PAG ? k + " PAG" : k;
}

std::string symbolLine(const Link& link, const Global& g, size_t nameWidth, size_t areaWidth, bool nameFirst) {
    std::string area = g.area < 0 ? "-" : link.areas[g.area].name;
    std::string definer = g.module < 0 ? "-g" : link.moduleName(g.module);
    std::string head = nameFirst ? pad(g.name, nameWidth) + "  " + hex4(g.value) + " " : hex4(g.value) + "   " + pad(g.name, nameWidth);
    return "  " + head + "  " + pad(area, areaWidth) + "  " + definer + "\n";
}

}  // namespace

std::string mapFile(const Link& link) {
    size_t areaWidth = 4;
    for (const LinkArea& a : link.areas) areaWidth = std::max(areaWidth, a.name.size());
    std::string out = "Areas\n  " + pad("Name", areaWidth) + "  Base  Size  Flags\n";
    for (const LinkArea& a : link.areas) {
        out += "  " + pad(a.name, areaWidth) + "  " + hex4(a.base) + "  " + hex4(a.size) + "  " + hex2(a.flags) + " " +
               kind(a.flags) + "\n";
        if (a.absolute) continue;
        for (const AreaPart& p : a.parts)
            out += "  " + pad("", areaWidth) + "  " + hex4(p.base) + "  " + hex4(p.size) + "  " +
                   link.moduleName(p.module) + "\n";
    }

    std::vector<const Global*> byAddress = symbolsByAddress(link);
    size_t nameWidth = 4;
    for (const Global* g : byAddress) nameWidth = std::max(nameWidth, g->name.size());
    std::vector<const Global*> byName = byAddress;
    std::sort(byName.begin(), byName.end(), [](const Global* a, const Global* b) { return a->name < b->name; });

    out += "\nGlobal symbols by name\n  " + pad("Name", nameWidth) + "  Value  " + pad("Area", areaWidth) + "  Module\n";
    for (const Global* g : byName) out += symbolLine(link, *g, nameWidth, areaWidth, true);
    out += "\nGlobal symbols by address\n  Value  " + pad("Name", nameWidth) + "  " + pad("Area", areaWidth) + "  Module\n";
    for (const Global* g : byAddress) out += symbolLine(link, *g, nameWidth, areaWidth, false);
    return out;
}
