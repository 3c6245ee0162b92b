#pragma once

#include "de.h"

#include <string>

// The host file name of an entry: name and extension up to their first blank,
// lower-cased and joined by "." (no dot when the extension is blank), e.g.
// AUTOEXEC.BAS -> autoexec.bas.
std::string plainHostName(const de& entry);

// The same name made harmless for the host: every byte that is not printable
// or could lead out of the directory ("/", "\") becomes "_", and "", "." and
// ".." get a "_" in front, so the file always lands in the current directory.
std::string safeHostName(std::string name);
