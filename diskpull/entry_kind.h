#pragma once

#include "de.h"

// What a directory entry stands for, from its first name byte, its name and
// its attribute bits.
enum class EntryKind {
    Unused,     // empty (0x00) or deleted (0xE5)
    File,
    Directory,  // a subdirectory
    DotEntry,   // "." or "..": the directory itself or its parent
    Label,      // the volume label, and the pieces of a long name
};

EntryKind entryKind(const de& entry);
