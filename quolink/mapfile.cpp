// The map file: every area with its base, size and flags and where each
// module's part of it landed; the global symbols sorted by name and by
// address, each with its area and the module that defines it.
#include "hex.h"
#include "outputs.h"

#include <algorithm>

namespace {

// Text longer than the width comes back whole; the test keeps the unsigned subtraction from
// wrapping.
std::string pad(const std::string& s, size_t width) { return s + std::string(width > s.size() ? width - s.size() : 0, ' '); }

// ABS takes precedence over OVR, and PAG is added to whichever was chosen: 14 gives "OVR PAG", 1C
// gives "ABS PAG".
std::string kind(int flags) {
    std::string k = flags & AREA_ABS ? "ABS" : flags & AREA_OVR ? "OVR" : "CON";
    return flags & AREA_PAG ? k + " PAG" : k;
}

// Appends one symbol line: name first or value first.
void symbolLine(std::string& out, const Link& link, const std::vector<std::string>& modules, const Global& g,
                size_t nameWidth, size_t areaWidth, bool nameFirst) {
    out += "  ";
    if (nameFirst) {
        out += pad(g.name, nameWidth);
        out += "  ";
        out += hex4(g.value);
        // One blank more makes the four digits as wide as the heading "Value"; the other branch
        // does the same with its three blanks.
        out += " ";
    } else {
        out += hex4(g.value);
        out += "   ";
        out += pad(g.name, nameWidth);
    }
    out += "  ";
    // Area and module are tested separately, because an absolute symbol may still come from a
    // module: it has no area to look up but does have a module name.
    out += pad(g.area < 0 ? "-" : link.areas[g.area].name, areaWidth);
    out += "  ";
    out += g.module < 0 ? "-g" : modules[g.module];
    out += "\n";
}

}  // namespace

std::string mapFile(const Link& link) {
    // Starts at the length of the headings "Name" and "Area", so short area names cannot push the
    // columns out of line.
    size_t areaWidth = 4;
    for (const LinkArea& a : link.areas) areaWidth = std::max(areaWidth, a.name.size());
    std::string out = "Areas\n  " + pad("Name", areaWidth) + "  Base  Size  Flags\n";
    for (const LinkArea& a : link.areas) {
        out += "  " + pad(a.name, areaWidth) + "  " + hex4(a.base) + "  " + hex4(a.size) + "  " + hex2(a.flags) + " " +
               kind(a.flags) + "\n";
        // Parts of an absolute area have no base of their own, only 0, so just the area's own line
        // is shown.
        if (a.absolute) continue;
        for (const AreaPart& p : a.parts)
            out += "  " + pad("", areaWidth) + "  " + hex4(p.base) + "  " + hex4(p.size) + "  " +
                   link.moduleName(p.module) + "\n";
    }

    std::vector<const Global*> byName = sortedSymbols(link, false);
    std::vector<const Global*> byAddress = sortedSymbols(link, true);
    size_t nameWidth = 4;
    for (const Global* g : byName) nameWidth = std::max(nameWidth, g->name.size());

    // The names are built once here and indexed by Global::module, since both symbol lists need
    // them.
    std::vector<std::string> modules;
    for (size_t m = 0; m < link.modules.size(); ++m) modules.push_back(link.moduleName(static_cast<int>(m)));
    out += "\nGlobal symbols by name\n  " + pad("Name", nameWidth) + "  Value  " + pad("Area", areaWidth) + "  Module\n";
    for (const Global* g : byName) symbolLine(out, link, modules, *g, nameWidth, areaWidth, true);
    out += "\nGlobal symbols by address\n  Value  " + pad("Name", nameWidth) + "  " + pad("Area", areaWidth) + "  Module\n";
    for (const Global* g : byAddress) symbolLine(out, link, modules, *g, nameWidth, areaWidth, false);
    return out;
}
