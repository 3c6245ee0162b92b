/*
 * Turns the null that nothrow new gives on failure into a message and exit status 2.
 */
#include "safe_alloc.h"

#include <cstdio>
#include <cstdlib>
#include <new>

std::unique_ptr<unsigned char[]> safeAlloc(size_t count) {
    std::unique_ptr<unsigned char[]> memory(new (std::nothrow) unsigned char[count]());
    if (!memory) {
        std::fputs("Out of memory\n", stdout);
        std::exit(2);
    }
    return memory;
}
