// The symbol file that debuggers load: bank, address and name a line.
#include "hex.h"
#include "outputs.h"

#include <algorithm>

std::vector<const Global*> symbolsByAddress(const Link& link) {
    std::vector<const Global*> list;
    for (const auto& [name, g] : link.globals)
        if (name != ".__.ABS.") list.push_back(&g);
    std::sort(list.begin(), list.end(), [](const Global* a, const Global* b) {
        return a->value != b->value ? a->value < b->value : a->name < b->name;
    });
    return list;
}

std::string symbolFile(const Link& link) {
    std::string out;
    for (const Global* g : symbolsByAddress(link)) out += "00:" + hex4(g->value) + " " + g->name + "\n";
    return out;
}
