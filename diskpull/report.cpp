#include "report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

const char* invocationName = "diskpull";

void reportSystemError(const char* name) {
    const int error = errno;
    std::fflush(stdout);  // keeps the report after the lines printed before it
    std::fprintf(stderr, "%s: %s: %s\n", invocationName, name, std::strerror(error));
}
