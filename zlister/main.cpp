#include "zlister.h"

#include <cstdio>

int main(int argc, char** argv) {
    // Large writes: a 64 KB image lists as megabytes of text.
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    return zlisterMain(argc, argv);
}
