/*
 * Builds disk images as strings, together with the results expected from them. HandImage works out
 * in its constructor where the FATs, root directory and data area start, and its setters write at
 * offsets from there. addFile writes an entry and then lets putChain store the data and the FAT
 * links. For real images fatToolImage composes a shell script, which scriptImage runs. pull joins
 * an image, a command line and the expected outcome into one case.
 */
#include "disk_fixtures.h"

#include "fat12.h"

#include <gtest/gtest.h>

namespace disk {

namespace {

void put16(std::string& s, size_t at, unsigned value) {
    s[at] = static_cast<char>(value & 0xFF);
    s[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& s, size_t at, uint32_t value) {
    put16(s, at, value & 0xFFFF);
    put16(s, at + 2, value >> 16);
}

}  // namespace

void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.totalSectors << " sectors of " << l.bytesPerSector << " bytes, " << l.sectorsPerCluster
        << " per cluster, " << l.fatCopies << " FATs of " << l.sectorsPerFat << ", " << l.rootEntries << " root entries";
}

std::string bootSector(const Layout& l) {
    std::string boot(512, '\0');
    boot[0] = '\xEB';
    boot[1] = '\xFE';
    boot[2] = '\x90';
    put16(boot, 0x0B, l.bytesPerSector);
    boot[0x0D] = static_cast<char>(l.sectorsPerCluster);
    put16(boot, 0x0E, l.reservedSectors);
    boot[0x10] = static_cast<char>(l.fatCopies);
    put16(boot, 0x11, l.rootEntries);
    // Counts beyond 16 bits go into the long field.
    put16(boot, 0x13, l.totalSectors > 0xFFFF ? 0 : l.totalSectors);
    if (l.totalSectors > 0xFFFF) put32(boot, 0x20, l.totalSectors);
    boot[0x15] = '\xF9';
    put16(boot, 0x16, l.sectorsPerFat);
    return boot;
}

// Offsets count in 512-byte sectors whatever bytesPerSector claims, so a case can lie in that
// field without moving anything. For layout720 the FATs start at 512, the root at 512 + 2 * 3 *
// 512 = 3584 and the data at 3584 + 112 * 32 = 7168.
HandImage::HandImage(const Layout& layout)
    : layout_(layout),
      bytes_(static_cast<size_t>(layout.totalSectors) * 512, '\0'),
      fatStart_(layout.reservedSectors * 512),
      rootStart_(fatStart_ + layout.fatCopies * layout.sectorsPerFat * 512),
      dataStart_(rootStart_ + layout.rootEntries * 32),
      clusterSize_(layout.sectorsPerCluster * 512) {
    bytes_.replace(0, 512, bootSector(layout));
    setFat(0, 0xFF9);
    setFat(1, 0xFFF);
}

void HandImage::setEntry(unsigned index, const Entry& e) { putEntry(rootStart_ + index * 32, e); }

void HandImage::setEntry(uint16_t cluster, unsigned index, const Entry& e) {
    // Data clusters are numbered from 2, so cluster 2 lies at dataStart_ itself; lower numbers
    // have no place here.
    putEntry(dataStart_ + (cluster - 2) * clusterSize_ + index * 32, e);
}

void HandImage::putEntry(size_t at, const Entry& e) {
    EXPECT_EQ(e.name11.size(), 11u) << "entry names are 11 bytes";
    std::string raw(32, '\0');
    // A name of the wrong length fails the test but does not stop it, so it is padded or cut to
    // keep the entry 32 bytes long.
    raw.replace(0, 11, (e.name11 + std::string(11, ' ')).substr(0, 11));
    raw[11] = static_cast<char>(e.attribute);
    put16(raw, 22, e.time);
    put16(raw, 24, e.date);
    put16(raw, 26, e.cluster);
    put32(raw, 28, e.size);
    if (bytes_.size() < at + 32) bytes_.resize(at + 32);
    bytes_.replace(at, 32, raw);
}

void HandImage::setFat(uint16_t cluster, uint16_t value) {
    const size_t fatSize = layout_.sectorsPerFat * 512;
    // Each FAT copy gets the same value. With no sectors per FAT the buffer is empty and
    // setFatEntry changes nothing.
    for (unsigned copy = 0; copy < layout_.fatCopies; ++copy) {
        Fat fat{reinterpret_cast<unsigned char*>(bytes_.data()) + fatStart_ + copy * fatSize, fatSize};
        setFatEntry(fat, cluster, value);
    }
}

void HandImage::setCluster(uint16_t cluster, const std::string& data) {
    const size_t at = dataStart_ + (cluster - 2) * clusterSize_;
    if (bytes_.size() < at + data.size()) bytes_.resize(at + data.size());
    bytes_.replace(at, data.size(), data);
}

void HandImage::addFile(unsigned index, Entry entry, const std::string& data) {
    entry.size = static_cast<uint32_t>(data.size());
    setEntry(index, entry);
    putChain(entry.cluster, data);
}

void HandImage::addFile(uint16_t directoryCluster, unsigned index, Entry entry, const std::string& data) {
    entry.size = static_cast<uint32_t>(data.size());
    setEntry(directoryCluster, index, entry);
    putChain(entry.cluster, data);
}

// Takes consecutive clusters without checking that they are free: 2500 bytes from cluster 4 fill
// 4, 5 and 6, with entries 5, 6 and 0xFFF. Empty data touches no cluster. The cluster size must
// not be 0, as the loop advances by it.
void HandImage::putChain(uint16_t first, const std::string& data) {
    uint16_t c = first;
    for (size_t at = 0; at < data.size(); at += clusterSize_, ++c) {
        setCluster(c, data.substr(at, clusterSize_));
        setFat(c, at + clusterSize_ < data.size() ? static_cast<uint16_t>(c + 1) : 0xFFF);
    }
}

std::string fatToolImage(const Layout& l, const std::vector<ToolStep>& steps, const std::string& tz) {
    kit::Files inputs;
    const bool doubleSided = l.totalSectors == 1440;
    // "set -e" ends the script at the first tool that fails, so scriptImage sees a status other
    // than 0. mkfs.fat takes the size in 1024-byte blocks, hence half the sector count.
    std::string script = "set -e\nmkfs.fat -C -F 12 -S 512 -s " + std::to_string(l.sectorsPerCluster) +
                         " -R 1 -f " + std::to_string(l.fatCopies) + " -r " + std::to_string(l.rootEntries) +
                         (doubleSided ? " -M 0xF9 -g 2/9" : " -M 0xF8 -g 1/9") + " -i 12345678 disk.dsk " +
                         std::to_string(l.totalSectors / 2) + " >/dev/null\n";
    for (size_t i = 0; i < steps.size(); ++i) {
        const ToolStep& step = steps[i];
        if (step.erase) {
            script += "mdel -i disk.dsk ::" + step.name + "\n";
            continue;
        }
        const std::string host = "in" + std::to_string(i);
        inputs[host] = step.data;
        script += "touch -d @" + std::to_string(step.mtime) + " " + host + "\n";
        script += "mcopy -m -i disk.dsk " + host + " ::" + step.name + "\n";
    }
    return scriptImage(script, inputs, {"TZ=" + tz, "MTOOLS_NO_VFAT=1"});
}

std::string scriptImage(const std::string& script, const kit::Files& inputs, const std::vector<std::string>& env) {
    kit::Run run;
    run.files = inputs;
    run.env = env;
    run.env.push_back("MTOOLS_SKIP_CHECK=1");
    run.args = {"-c", "PATH=/usr/sbin:/sbin:$PATH\n" + script};
    const kit::Result r = kit::runProgram("/bin/sh", run);
    EXPECT_EQ(r.status, 0) << "making the image failed:\n" << r.err;
    const auto image = r.after.find("disk.dsk");
    // Without a disk.dsk the result is an empty string; the test goes on, as the status check
    // above does not end it.
    return image == r.after.end() ? std::string() : image->second;
}

std::string patternData(size_t size, int seed) {
    std::string s(size, '\0');
    // i * 13 alone repeats every 256 bytes; i / 509 shifts it, so sectors differ too. With seed 1,
    // byte 0 is 32 and byte 512 is 33.
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 13 + i / 509 + seed * 31 + 1) & 0xFF);
    return s;
}

// The tail depends on the claimed size, not on the data: size 300 adds 212 zeros, a multiple of
// 256 none.
std::string padded(const std::string& data, uint32_t size) { return data + std::string((256 - size % 256) % 256, '\0'); }
std::string padded(const std::string& data) { return padded(data, static_cast<uint32_t>(data.size())); }

kit::Case pull(std::string name, std::vector<std::string> args, const std::string& image, std::string out,
               kit::Files written, int status, std::string err) {
    kit::Case c;
    c.name = std::move(name);
    c.run.args = std::move(args);
    c.run.files = {{"d.dsk", image}};
    c.expect.out = banner + std::move(out);
    c.expect.err = std::move(err);
    c.expect.status = status;
    c.expect.written = std::move(written);
    return c;
}

// pull reads this object, so it must not be called while another file's globals are being
// initialised; diskLine and arrowLine may be.
const std::string banner = "diskpull version 1.0\n";

std::string diskLine(const std::string& image) { return "Diskimage: " + image + "\n"; }

std::string arrowLine(const std::string& name11, const std::string& host) {
    // Cuts at a NUL as "%.8s" does: "AB" followed by NULs prints as "AB".
    const auto field = [](const std::string& s) { return s.substr(0, s.find('\0')); };
    return field(name11.substr(0, 8)) + "." + field(name11.substr(8, 3)) + " ==> " + host + "\n";
}

std::string truncatedLine(const std::string& host) { return "diskpull: diskimage corrupt, " + host + " truncated.\n"; }

}  // namespace disk
