// Global symbols: -g and the Def lines of every module define them, the Ref
// lines of every module use them. A symbol defined in an area takes the base
// of its module's part of that area.
#include "hex.h"
#include "link.h"

namespace {

std::string definer(const Link& link, const Global& g) {
    return g.module < 0 ? "-g" : link.moduleName(g.module);
}

// Two definitions clash unless both are the same absolute value, as the
// assembler's own .__.ABS. is in every module.
void define(Link& link, Global g) {
    auto [it, fresh] = link.globals.try_emplace(g.name, g);
    if (fresh) return;
    const Global& old = it->second;
    bool absolute = (old.area < 0 || link.areas[old.area].absolute) && (g.area < 0 || link.areas[g.area].absolute);
    if (absolute && old.value == g.value) return;
    link.errors.push_back("global symbol " + g.name + " defined twice: by " + definer(link, old) + " (" +
                          hex4(old.value) + ") and by " + definer(link, g) + " (" + hex4(g.value) + ")");
}

}  // namespace

void resolveGlobals(Link& link) {
    for (const auto& [name, value] : link.symbolValues) define(link, {name, value, -1, -1});
    for (size_t m = 0; m < link.modules.size(); ++m)
        for (const ObjSymbol& s : link.modules[m].symbols) {
            if (!s.defined) continue;
            Global g{s.name, s.value, static_cast<int>(m), -1};
            if (s.area >= 0) {
                g.area = link.areaOf[m][s.area];
                g.value = static_cast<uint16_t>(s.value + link.partBase[m][s.area]);
            }
            define(link, g);
        }

    std::map<std::string, std::string> undefined;  // name -> the modules referring to it
    link.symbolValue.resize(link.modules.size());
    for (size_t m = 0; m < link.modules.size(); ++m) {
        for (const ObjSymbol& s : link.modules[m].symbols) {
            auto it = link.globals.find(s.name);
            if (it != link.globals.end()) {
                link.symbolValue[m].push_back(it->second.value);
                continue;
            }
            std::string& users = undefined[s.name];
            users += (users.empty() ? "" : ", ") + link.moduleName(static_cast<int>(m));
            link.symbolValue[m].push_back(0);
        }
    }
    for (const auto& [name, users] : undefined)
        link.errors.push_back("undefined global symbol " + name + ", referred to by " + users);
}
