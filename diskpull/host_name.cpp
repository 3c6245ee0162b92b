/*
 * Works in two steps: plainHostName derives the name from the entry, and safeHostName then
 * replaces bytes in that finished name.
 */
#include "host_name.h"

namespace {

// Bytes up to the first blank of a blank-padded field, lower-cased.
void appendField(std::string& name, const unsigned char* field, int size) {
    for (int i = 0; i < size && field[i] != ' '; ++i) {
        const unsigned char c = field[i];
        name.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
}

bool harmless(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '/' && c != '\\'; }

}  // namespace

std::string plainHostName(const de& entry) {
    std::string name;
    appendField(name, entry.name, sizeof entry.name);
    name.push_back('.');
    appendField(name, entry.ext, sizeof entry.ext);
    // A blank extension leaves the joining dot last. A wholly blank entry therefore gives "",
    // which safeHostName turns into "_".
    if (name.back() == '.') name.pop_back();
    return name;
}

std::string safeHostName(std::string name) {
    for (char& c : name)
        if (!harmless(static_cast<unsigned char>(c))) c = '_';
    if (name.empty() || name == "." || name == "..") name = "_" + name;
    return name;
}
