/*
 * Sorts directory entries by tests whose order matters: the first name byte overrules the
 * attributes, so a deleted subdirectory is Unused.
 */
#include "entry_kind.h"

#include <cstring>

namespace {

constexpr unsigned char labelBit = 0x08;  // long-name pieces carry it too (0x0F)
constexpr unsigned char directoryBit = 0x10;

bool isDotName(const de& entry) {
    return std::memcmp(entry.ext, "   ", 3) == 0 &&
           (std::memcmp(entry.name, ".       ", 8) == 0 || std::memcmp(entry.name, "..      ", 8) == 0);
}

}  // namespace

EntryKind entryKind(const de& entry) {
    if (entry.name[0] == 0x00 || entry.name[0] == 0xE5) return EntryKind::Unused;
    // Tested before the directory bit, so an entry with both, 0x18, is a Label.
    if (entry.attribute & labelBit) return EntryKind::Label;
    if (entry.attribute & directoryBit) return isDotName(entry) ? EntryKind::DotEntry : EntryKind::Directory;
    return EntryKind::File;
}
