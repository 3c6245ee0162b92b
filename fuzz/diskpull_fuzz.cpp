// diskpull on one image: the input's first line holds the words after the
// image's name (-r, -d with a folder name, wildcard patterns; the folder
// "out" exists), the bytes after it are the image. Files are extracted into
// the scratch folder; a question whether to replace one reads no answer.
#include "diskpull.h"
#include "fuzz_support.h"

#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::LineAndBytes input = fuzz::splitFirstLine(data, size, 80);
    fuzz::Scratch::get().run([&] {
        fuzz::writeFile("image.dsk", input.bytes, input.size);
        mkdir("out", 0755);
        fuzz::CommandLine line("diskpull");
        line.add("image.dsk");
        line.addWords(input.line);
        diskpullMain(line.argc(), line.argv());
    });
    return 0;
}
