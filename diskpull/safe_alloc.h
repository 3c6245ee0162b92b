#pragma once

#include <cstddef>
#include <memory>

// Zero-filled memory of `count` bytes. When there is none to be had it prints
// "Out of memory" and ends the run with status 2: it never returns empty.
std::unique_ptr<unsigned char[]> safeAlloc(size_t count);
