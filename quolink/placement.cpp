// Placement: areas of one name from all modules become one area, the parts
// of a concatenated area one after another in the order of the command line,
// those of an overlaid area all at its base. Relocatable areas follow one
// another from address 0, _CODE first, unless -a gives an area its base.
#include "hex.h"
#include "link.h"

#include <algorithm>

std::string Link::moduleName(int module) const {
    const Module& m = modules[module];
    return m.name.empty() ? m.file : m.file + " (module " + m.name + ")";
}

namespace {

// Collects the areas by name in order of first appearance; an area's flags
// must agree in every module.
void mergeAreas(Link& link) {
    std::map<std::string, int> index;
    link.areaOf.resize(link.modules.size());
    for (size_t m = 0; m < link.modules.size(); ++m) {
        const Module& mod = link.modules[m];
        for (size_t a = 0; a < mod.areas.size(); ++a) {
            const ObjArea& oa = mod.areas[a];
            auto [it, fresh] = index.try_emplace(oa.name, static_cast<int>(link.areas.size()));
            if (fresh) {
                LinkArea area;
                area.name = oa.name;
                area.flags = oa.flags;
                area.absolute = (oa.flags & AREA_ABS) || oa.name == ".__.ABS.";
                link.areas.push_back(area);
            } else if (link.areas[it->second].flags != oa.flags) {
                const LinkArea& first = link.areas[it->second];
                link.errors.push_back("area " + oa.name + " has flags " + hex2(oa.flags) + " in " +
                                      link.moduleName(static_cast<int>(m)) + " but " + hex2(first.flags) +
                                      " in " + link.moduleName(first.parts.front().module));
            }
            link.areas[it->second].parts.push_back({static_cast<int>(m), static_cast<int>(a), 0, oa.size});
            link.areaOf[m].push_back(it->second);
        }
    }
    // _CODE goes first wherever it first appeared.
    auto code = std::find_if(link.areas.begin(), link.areas.end(), [](const LinkArea& a) { return a.name == "_CODE"; });
    if (code != link.areas.end() && code != link.areas.begin()) {
        int from = static_cast<int>(code - link.areas.begin());
        std::rotate(link.areas.begin(), code, code + 1);
        for (auto& areas : link.areaOf)
            for (int& a : areas) a = a == from ? 0 : a < from ? a + 1 : a;
    }
}

}  // namespace

void placeAreas(Link& link) {
    mergeAreas(link);
    for (const auto& entry : link.areaBases) {
        const std::string& name = entry.first;
        auto it = std::find_if(link.areas.begin(), link.areas.end(), [&](const LinkArea& a) { return a.name == name; });
        if (it == link.areas.end())
            link.errors.push_back("-a " + name + ": no module has an area of that name");
        else if (it->absolute)
            link.errors.push_back("-a " + name + ": the area is absolute and keeps its addresses");
    }

    uint32_t next = 0;  // where the next relocatable area without -a goes
    for (LinkArea& area : link.areas) {
        if (area.absolute) continue;
        auto given = link.areaBases.find(area.name);
        area.base = given != link.areaBases.end() ? given->second : next;
        bool overlay = area.flags & AREA_OVR;
        area.size = 0;
        for (AreaPart& part : area.parts) {
            part.base = area.base + (overlay ? 0 : area.size);
            area.size = overlay ? std::max(area.size, part.size) : area.size + part.size;
        }
        next = area.base + area.size;
        if (next > 0x10000)
            link.errors.push_back("area " + area.name + " (base " + addressText(area.base) + ", size " +
                                  addressText(area.size) + ") runs past FFFF");
    }

    link.partBase.resize(link.modules.size());
    for (size_t m = 0; m < link.modules.size(); ++m) link.partBase[m].assign(link.modules[m].areas.size(), 0);
    for (const LinkArea& area : link.areas)
        for (const AreaPart& part : area.parts) link.partBase[part.module][part.local] = part.base;
}
