// The tables and algorithms inside diskpull: FAT packing, geometry, patterns,
// host names, entry times and the allocator.
#include "disk_fixtures.h"
#include "disk_image.h"
#include "fat12.h"
#include "file_pattern.h"
#include "file_time.h"
#include "host_name.h"
#include "safe_alloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

TEST(DiskpullFat12, EntriesReadAndWrittenInPlace) {
    unsigned char bytes[] = {0xF0, 0xFF, 0xFF, 0x03, 0x40, 0x00};
    Fat fat{bytes, sizeof bytes};
    EXPECT_EQ(getFatEntry(fat, 0), 0xFF0);
    EXPECT_EQ(getFatEntry(fat, 1), 0xFFF);
    EXPECT_EQ(getFatEntry(fat, 2), 0x003);
    EXPECT_EQ(getFatEntry(fat, 3), 0x004);
    setFatEntry(fat, 2, 0xABC);
    const unsigned char after[] = {0xF0, 0xFF, 0xFF, 0xBC, 0x4A, 0x00};
    EXPECT_EQ(std::memcmp(bytes, after, sizeof after), 0);
    EXPECT_EQ(getFatEntry(fat, 1), 0xFFF);
    EXPECT_EQ(getFatEntry(fat, 3), 0x004);
    setFatEntry(fat, 3, 0x123);
    EXPECT_EQ(getFatEntry(fat, 2), 0xABC);
    EXPECT_EQ(getFatEntry(fat, 3), 0x123);
}

TEST(DiskpullFat12, EntriesOutsideTheBufferReadAsZeroAndAreNotWritten) {
    unsigned char bytes[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    Fat fat{bytes, 5};  // entry 3 needs bytes 4 and 5
    EXPECT_EQ(getFatEntry(fat, 2), 0x544);
    EXPECT_EQ(getFatEntry(fat, 3), 0);
    EXPECT_EQ(getFatEntry(fat, 0xFFFF), 0);
    setFatEntry(fat, 3, 0xFFF);
    setFatEntry(fat, 0xFFFF, 0xFFF);
    EXPECT_EQ(bytes[4], 0x55);
    EXPECT_EQ(bytes[5], 0x66);
    Fat empty{nullptr, 0};
    EXPECT_EQ(getFatEntry(empty, 0), 0);
    setFatEntry(empty, 0, 1);
}

TEST(DiskpullGeometry, FromTheBootSector) {
    struct Row { disk::Layout layout; unsigned fatSize; long root, data; unsigned clusterSize; uint16_t highest; };
    const Row rows[] = {
        {disk::layout720, 1536, 3584, 7168, 1024, 714},
        {disk::layout360, 1024, 2560, 6144, 1024, 355},
        {{512, 2, 1, 16, 100, 0}, 0, 512, 1024, 1024, 50},
        // Fewer sectors than the system area: the count wraps in 16 bits.
        {{512, 2, 2, 112, 0, 3}, 1536, 3584, 7168, 1024, 65530},
        {{512, 2, 255, 0xFFFF, 0xFFFF, 255}, 130560, 33293312, 35390432, 1024, 63744},
        // A PC's 1.44 MB disk: one sector per cluster, 9 sectors per FAT.
        {{512, 1, 2, 224, 2880, 9}, 4608, 9728, 16896, 512, 2848},
        {{512, 4, 2, 112, 2880, 3, 4}, 1536, 5120, 8704, 2048, 716},
        // 0 reserved sectors: the boot sector is there all the same.
        {{512, 2, 2, 112, 1440, 3, 0}, 1536, 3584, 7168, 1024, 714},
        {{512, 64, 1, 512, 0xFFFF, 1, 8}, 512, 4608, 20992, 32768, 1024},
        // Sectors per FAT take the whole word; offsets beyond 32 bits, and a
        // system area larger than the disk wraps the highest cluster round.
        {{512, 8, 2, 16, 60000, 0x1234, 3}, 2385920, 4773376, 4773888, 4096, 6335},
        {{512, 1, 255, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 33553920, 8589803520, 8591900640, 512, 61697},
        // More than 65535 sectors: the count from the long field.
        {{512, 64, 2, 512, 80000, 4}, 2048, 4608, 20992, 32768, 1250},
        {{512, 1, 2, 512, 0xFFFFFFFF, 12}, 6144, 12800, 29184, 512, 0xFFFF},
    };
    for (const Row& row : rows) {
        const std::string boot = disk::bootSector(row.layout);
        const Geometry g = computeGeometry(reinterpret_cast<const unsigned char*>(boot.data()));
        EXPECT_EQ(g.fatSize, row.fatSize) << row.layout.totalSectors;
        EXPECT_EQ(g.rootStart, row.root) << row.layout.totalSectors;
        EXPECT_EQ(g.dataStart, row.data) << row.layout.totalSectors;
        EXPECT_EQ(g.clusterSize, row.clusterSize) << row.layout.totalSectors;
        EXPECT_EQ(g.highestCluster, row.highest) << row.layout.totalSectors;
    }
}

TEST(DiskpullGeometry, OnlySectorAndClusterSizeAreTested) {
    struct Row { disk::Layout layout; bool valid; };
    const Row rows[] = {
        {disk::layout720, true}, {{512, 2, 0, 0, 0, 0}, true}, {{1024, 2, 2, 112, 1440, 3}, false},
        {{512, 1, 2, 112, 1440, 3}, true}, {{256, 2, 2, 112, 1440, 3}, false}, {{512 + 65536, 2, 2, 1, 1, 1}, true},
        {{512, 4, 2, 112, 1440, 3}, true}, {{512, 64, 1, 16, 100, 1}, true}, {{512, 0, 2, 112, 1440, 3}, false},
        {{512, 3, 2, 112, 1440, 3}, false}, {{512, 6, 2, 112, 1440, 3}, false}, {{512, 128, 2, 112, 1440, 3}, false},
        {{512, 255, 2, 112, 1440, 3}, false}, {{2048, 4, 2, 112, 1440, 3}, false},
    };
    for (const Row& row : rows) {
        const std::string boot = disk::bootSector(row.layout);
        EXPECT_EQ(isValidBootSector(reinterpret_cast<const unsigned char*>(boot.data())), row.valid)
            << row.layout.bytesPerSector << " " << row.layout.sectorsPerCluster;
    }
}

// A disk with more clusters than 12 bits number and a FAT with room for 16
// bits each is refused; a FAT too small for that is read in 12 bits.
TEST(DiskpullGeometry, SixteenBitFatRefused) {
    struct Row { disk::Layout layout; bool valid; };
    const Row rows[] = {
        {{512, 4, 2, 512, 32768, 32}, false},   // 8167 clusters, FAT of 16 KB
        {{512, 1, 1, 112, 4110, 17}, false},    // 4085 clusters, FAT of 8.5 KB
        {{512, 1, 1, 112, 4105, 12}, true},     // 4085 clusters, FAT of 6 KB
        {{512, 1, 2, 112, 4116, 12}, true},     // 4084 clusters
        {{512, 1, 1, 16, 4093, 16}, true},      // 4075 clusters, FAT of 8 KB
        {{512, 1, 2, 224, 65535, 12}, true},    // 65496 clusters, FAT of 6 KB
        {{512, 64, 1, 512, 300000, 2}, true},   // 4686 clusters, FAT of 1 KB
    };
    for (const Row& row : rows) {
        const std::string boot = disk::bootSector(row.layout);
        EXPECT_EQ(isValidBootSector(reinterpret_cast<const unsigned char*>(boot.data())), row.valid)
            << row.layout.totalSectors << " " << row.layout.sectorsPerFat;
    }
}

std::string patternOf(const char* wildcard) {
    unsigned char pattern[patternSize + 1];
    std::memset(pattern, '#', sizeof pattern);
    buildPattern(wildcard, pattern);
    EXPECT_EQ(pattern[patternSize], '#') << "written past the pattern for " << wildcard;
    return std::string(reinterpret_cast<const char*>(pattern), patternSize);
}

TEST(DiskpullFilePattern, PatternsByTheMsxDosRules) {
    struct Row { const char* wildcard; const char* pattern; };
    const Row rows[] = {
        {"*.*", "???????????"},    {"*", "????????   "},     {"*.bas", "????????BAS"},
        {"a.b", "A       B  "},    {"game?.com", "GAME?   COM"}, {"a*b", "A???????B  "},
        {".txt", "        TXT"},   {"abcdefghij.txt", "ABCDEFGHIJT"}, {"", "           "},
        {"-D", "-D         "},     {"abcdefgh*", "ABCDEFGH???"}, {"abcdefgh.c*", "ABCDEFGHC??"},
        {"a.b.c", "A       BC "},  {"x.*", "X       ???"},   {"*.*.*", "???????????"},
        {"\xE5z{.~", "\xE5Z{     ~  "}, {"abcdefghijklmnop", "ABCDEFGHIJK"},
    };
    for (const Row& row : rows) EXPECT_EQ(patternOf(row.wildcard), row.pattern) << row.wildcard;
}

de entryNamed(const char* name11) {
    de e{};
    std::memcpy(e.name, name11, 8);
    std::memcpy(e.ext, name11 + 8, 3);
    return e;
}

TEST(DiskpullFilePattern, MatchingTakesEntriesAsStored) {
    struct Row { const char* wildcard; const char* entry; bool match; };
    const Row rows[] = {
        {"*.*", "AUTOEXECBAS", true},  {"*", "AUTOEXECBAS", false}, {"*", "README     ", true},
        {"autoexec.bas", "AUTOEXECBAS", true}, {"autoexec.bas", "autoexecbas", false},
        {"*.*", "autoexecbas", true},  {"a*", "ABC     BAS", false}, {"a*.*", "ABC     BAS", true},
        {"game?.com", "GAME1   COM", true}, {"game?.com", "GAME12  COM", false}, {"game?.com", "GAME    COM", true},
        {"?????????.???", "A       TXT", true}, {"b.*", "A       TXT", false},
    };
    for (const Row& row : rows) {
        unsigned char pattern[patternSize];
        buildPattern(row.wildcard, pattern);
        EXPECT_EQ(matchesPattern(pattern, entryNamed(row.entry)), row.match) << row.wildcard << " / " << row.entry;
    }
}

de entryNamed(const std::string& name11) { return entryNamed(name11.c_str()); }

TEST(DiskpullHostName, BuiltFromNameAndExtension) {
    struct Row { std::string entry, plain, safe; };
    const Row rows[] = {
        {"AUTOEXECBAS", "autoexec.bas", "autoexec.bas"},
        {"READ ME TXT", "read.txt", "read.txt"},
        {"README     ", "readme", "readme"},
        {"        TXT", ".txt", ".txt"},
        {"Mixed   cAs", "mixed.cas", "mixed.cas"},
        {"A       B C", "a.b", "a.b"},
        {"../X    ..T", "../x...t", ".._x...t"},
        {"A\\B/C   /  ", "a\\b/c./", "a_b_c._"},
        {"..      .  ", "...", "..."},
        {"..         ", "..", "_.."},
        {".          ", ".", "_."},
        {"           ", "", "_"},
        {"\x01\x1B[2J   \x7F\x80\xFF", "\x01\x1B[2j.\x7F\x80\xFF", "__[2j.___"},
        {std::string("AB\0\0\0\0\0\0TXT", 11), std::string("ab\0\0\0\0\0\0.txt", 12), "ab______.txt"},
    };
    for (const Row& row : rows) {
        const std::string plain = plainHostName(entryNamed(row.entry));
        EXPECT_EQ(plain, row.plain) << row.entry;
        EXPECT_EQ(safeHostName(plain), row.safe) << row.entry;
    }
}

// Local time in a zone with summer time, so that the conversion has to decide.
class DiskpullEntryTime : public testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        saved_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    std::string saved_;
    bool hadTz_ = false;
};

TEST_F(DiskpullEntryTime, FieldsAsLocalTime) {
    using disk::dateWord;
    using disk::timeWord;
    struct Row { uint16_t time, date; std::time_t expected; };
    const Row rows[] = {
        {timeWord(13, 25, 58), dateWord(2001, 1, 1), 978351958},   // 12:25:58 UTC
        {timeWord(13, 25, 58), dateWord(2001, 7, 1), 993986758},   // summer: 11:25:58 UTC
        {timeWord(0, 0, 0), dateWord(1980, 1, 1), 315529200},
        {timeWord(23, 59, 58), dateWord(2107, 12, 31), 4354815598},
        // Month 0 and day 0 carry back: 1 Jan 1990 minus a month, minus a day.
        {timeWord(12, 0, 0), dateWord(1990, 0, 0), 628426800},
        // Every field at its largest: 31 Mar 2108 31:63:62 is 1 Apr 08:04:02 summer time.
        {0xFFFF, 0xFFFF, 4362703442},
    };
    for (const Row& row : rows) EXPECT_EQ(entryTime(row.time, row.date), row.expected) << row.time << " " << row.date;
}

TEST(DiskpullSafeAlloc, ZeroFilled) {
    const auto memory = safeAlloc(4096);
    for (size_t i = 0; i < 4096; ++i) ASSERT_EQ(memory[i], 0);
    EXPECT_NE(safeAlloc(0), nullptr);
}

// The sanitizers stop the run themselves on an impossible request. (g++
// tells of AddressSanitizer by a macro, Clang by a feature test.)
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DISKPULL_TESTS_ASAN
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(DISKPULL_TESTS_ASAN)
TEST(DiskpullSafeAllocDeathTest, NoMemoryEndsTheRun) {
    EXPECT_EXIT(
        {
            dup2(2, 1);
            safeAlloc(SIZE_MAX / 2);
        },
        testing::ExitedWithCode(2), "^Out of memory\n$");
}
#endif

}  // namespace
