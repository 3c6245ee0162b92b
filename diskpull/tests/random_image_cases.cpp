// Images of random bytes that pass the boot-sector test: whatever their FAT,
// directories and geometry say, diskpull ends normally, in time, and writes
// nothing outside its destination directory, with and without "-r".
#include "disk_fixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// Two sectors per cluster and one reserved sector, or, with `anyGeometry`,
// any cluster size, 0 to 8 reserved sectors, and in every 32-byte slot a
// first cluster that is likely to lie inside the image, so that directories
// lead somewhere.
std::string randomImage(std::mt19937& random, bool anyGeometry) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string image(std::uniform_int_distribution<size_t>(512, 40000)(random), '\0');
    for (char& c : image) c = static_cast<char>(byte(random));
    disk::Layout layout{512, 2, static_cast<unsigned>(byte(random) % 4),
                        static_cast<unsigned>(byte(random) % 65), static_cast<unsigned>(byte(random) << 8 | byte(random)),
                        static_cast<unsigned>(byte(random) % 9)};
    if (anyGeometry) {
        layout.sectorsPerCluster = 1u << byte(random) % 7;
        layout.reservedSectors = static_cast<unsigned>(byte(random) % 9);
        for (size_t at = 512 + 26; at < image.size(); at += 32) {
            image[at] = static_cast<char>(byte(random) % 80);
            image[at + 1] = 0;
        }
    }
    const std::string boot = disk::bootSector(layout);
    image.replace(0x0B, 0x18 - 0x0B, boot.substr(0x0B, 0x18 - 0x0B));
    return image;
}

TEST(DiskpullRandomImages, EndNormallyInsideTheirDirectory) {
    std::mt19937 random(20261221);
    size_t extracted = 0, inFolders = 0;
    for (int round = 0; round < 24; ++round) {
        const std::string image = randomImage(random, round >= 12);
        for (const bool recursive : {false, true}) {
            kit::Run run;
            run.args = {"d.dsk", "-d", "out"};
            if (recursive) run.args.insert(run.args.begin() + 1, "-r");
            run.files = {{"d.dsk", image}, {"out/keep", ""}};
            run.timeoutSeconds = 60;
            const kit::Result r = kit::runProgram("diskpull", run);
            const std::string where = "round " + std::to_string(round) + (recursive ? " -r" : "");
            EXPECT_FALSE(r.timedOut) << where;
            EXPECT_EQ(r.status, 0) << where << "\n" << r.err;
            extracted += r.written.size();
            for (const auto& written : r.written) {
                EXPECT_EQ(written.first.rfind("out/", 0), 0u) << written.first;
                const bool inFolder = written.first.find('/', 4) != std::string::npos;
                EXPECT_TRUE(recursive || !inFolder) << written.first;
                inFolders += inFolder;
            }
            // Only a folder whose name a file took before may fail.
            std::istringstream errors(r.err);
            for (std::string line; std::getline(errors, line);)
                EXPECT_TRUE(recursive && line.ends_with(": File exists")) << where << "\n" << line;
        }
    }
    EXPECT_GT(extracted, 100u) << "the images should hold live entries";
    EXPECT_GT(inFolders, 100u) << "the images should hold subdirectories";
}

}  // namespace
