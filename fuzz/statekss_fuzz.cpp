// statekss on one state file: the input is the file.
#include "fuzz_support.h"
#include "statekss.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch::get().run([&] {
        fuzz::writeFile("state.sta", data, size);
        fuzz::CommandLine line("statekss");
        line.add("state.sta");
        line.add("music.kss");
        statekssMain(line.argc(), line.argv());
    });
    return 0;
}
