// Disk images for the diskpull tests, made on the spot: hand-made images
// that hold exactly the bytes a case needs, and real FAT12 images made by
// mkfs.fat and filled by mcopy.
#pragma once

#include "kit_harness.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace disk {

// The boot-sector fields the program reads.
struct Layout {
    unsigned bytesPerSector;
    unsigned sectorsPerCluster;
    unsigned fatCopies;
    unsigned rootEntries;
    unsigned totalSectors;
    unsigned sectorsPerFat;
    unsigned reservedSectors = 1;
};

constexpr Layout layout720{512, 2, 2, 112, 1440, 3};  // double-sided 720 KB disk
constexpr Layout layout360{512, 2, 2, 112, 720, 2};   // single-sided 360 KB disk

// Lets GoogleTest show a layout in parameterised test names.
void PrintTo(const Layout& layout, std::ostream* os);

// FAT-packed date and time words.
constexpr uint16_t timeWord(int hours, int minutes, int seconds) {
    return static_cast<uint16_t>(hours << 11 | minutes << 5 | seconds / 2);
}
constexpr uint16_t dateWord(int year, int month, int day) {
    return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}

// A directory entry: 11 name bytes as stored (name then extension).
struct Entry {
    std::string name11;
    uint16_t cluster = 0;
    uint32_t size = 0;
    uint16_t time = timeWord(12, 0, 0);
    uint16_t date = dateWord(1990, 6, 15);
    unsigned char attribute = 0x20;
};

// A whole image of the layout's size, zero but for the boot-sector fields and
// the FAT's media entries; the parts of a case are put in one by one.
class HandImage {
public:
    explicit HandImage(const Layout& layout = layout720);
    // Entry `index` of the root directory, or of the directory cluster given.
    void setEntry(unsigned index, const Entry& entry);
    void setEntry(uint16_t cluster, unsigned index, const Entry& entry);
    void setFat(uint16_t cluster, uint16_t value);
    void setCluster(uint16_t cluster, const std::string& data);
    // An entry whose data fills clusters first, first + 1, ... chained in
    // order and ended with 0xFFF, in the root or in the directory cluster given.
    void addFile(unsigned index, Entry entry, const std::string& data);
    void addFile(uint16_t directoryCluster, unsigned index, Entry entry, const std::string& data);
    void resize(size_t size) { bytes_.resize(size); }
    std::string& bytes() { return bytes_; }
    const std::string& bytes() const { return bytes_; }

private:
    void putEntry(size_t at, const Entry& entry);
    void putChain(uint16_t first, const std::string& data);
    Layout layout_;
    std::string bytes_;
    size_t fatStart_, rootStart_, dataStart_, clusterSize_;
};

// A boot sector alone (zero-padded to 512 bytes).
std::string bootSector(const Layout& layout);

// One step in filling a real image: a file copied in under its 8.3 name in
// capitals, with its data and modification time (seconds since the epoch;
// mcopy stores it as local time), or a file of that name deleted again.
struct ToolStep {
    std::string name;
    std::string data;
    long mtime = 0;
    bool erase = false;
};

// A FAT12 image of the layout made with mkfs.fat and filled by mcopy and
// mdel, step by step. The tools run with the time zone `tz`.
std::string fatToolImage(const Layout& layout, const std::vector<ToolStep>& steps, const std::string& tz);

// The image disk.dsk that a shell script makes with the FAT tools from the
// input files given, in a fresh directory, with the environment given.
std::string scriptImage(const std::string& script, const kit::Files& inputs, const std::vector<std::string>& env);

// Data that tells every byte of every file apart.
std::string patternData(size_t size, int seed);
// The data followed by the zero tail for a file whose entry claims `size`.
std::string padded(const std::string& data, uint32_t size);
std::string padded(const std::string& data);

// A case that runs diskpull on the image d.dsk with these arguments and
// expects the banner and then `out` on standard output.
kit::Case pull(std::string name, std::vector<std::string> args, const std::string& image, std::string out,
               kit::Files written = {}, int status = 0, std::string err = "");

// Standard-output pieces.
extern const std::string banner;
std::string diskLine(const std::string& image);
// "%.8s.%.3s ==> %s" for an 11-byte name.
std::string arrowLine(const std::string& name11, const std::string& host);
std::string truncatedLine(const std::string& host);

}  // namespace disk
