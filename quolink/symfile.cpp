// The symbol file that debuggers load: bank, address and name a line.
#include "hex.h"
#include "outputs.h"

#include <algorithm>

std::vector<const Global*> sortedSymbols(const Link& link, bool byAddress) {
    // The pointers lead into link.globals, so the list is good only while the link and its symbols
    // stay in place.
    std::vector<const Global*> list;
    for (const auto& [name, g] : link.globals)
        if (name != ".__.ABS.") list.push_back(&g);
    std::sort(list.begin(), list.end(), [](const Global* a, const Global* b) { return a->name < b->name; });
    // Equal addresses keep the name order of the sort above only because this sort is stable.
    if (byAddress)
        std::stable_sort(list.begin(), list.end(), [](const Global* a, const Global* b) { return a->value < b->value; });
    return list;
}

std::string symbolFile(const Link& link) {
    std::string out;
    for (const Global* g : sortedSymbols(link, true)) out += "00:" + hex4(g->value) + " " + g->name + "\n";
    return out;
}
