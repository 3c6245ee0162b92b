// Images of random bytes that pass the boot-sector test: whatever their FAT,
// directory and geometry say, diskpull ends normally, in time, and writes
// nothing outside its destination directory.
#include "disk_fixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::string randomImage(std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string image(std::uniform_int_distribution<size_t>(512, 40000)(random), '\0');
    for (char& c : image) c = static_cast<char>(byte(random));
    const disk::Layout layout{512, 2, static_cast<unsigned>(byte(random) % 4),
                              static_cast<unsigned>(byte(random) % 65), static_cast<unsigned>(byte(random) << 8 | byte(random)),
                              static_cast<unsigned>(byte(random) % 9)};
    const std::string boot = disk::bootSector(layout);
    image.replace(0x0B, 0x18 - 0x0B, boot.substr(0x0B, 0x18 - 0x0B));
    return image;
}

TEST(DiskpullRandomImages, EndNormallyInsideTheirDirectory) {
    std::mt19937 random(20261221);
    size_t extracted = 0;
    for (int round = 0; round < 12; ++round) {
        kit::Run run;
        run.args = {"d.dsk", "-d", "out"};
        run.files = {{"d.dsk", randomImage(random)}, {"out/keep", ""}};
        run.timeoutSeconds = 60;
        const kit::Result r = kit::runProgram("diskpull", run);
        EXPECT_FALSE(r.timedOut) << "round " << round;
        EXPECT_EQ(r.status, 0) << "round " << round << "\n" << r.err;
        EXPECT_EQ(r.err, "") << "round " << round;
        extracted += r.written.size();
        for (const auto& written : r.written) {
            EXPECT_EQ(written.first.rfind("out/", 0), 0u) << written.first;
            EXPECT_EQ(written.first.find('/', 4), std::string::npos) << written.first;
        }
    }
    EXPECT_GT(extracted, 100u) << "the images should hold live entries";
}

}  // namespace
