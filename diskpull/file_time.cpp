#include "file_time.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The current local time, taken once: every field that the conversion reads
// is replaced from the entry, so one run needs it only once.
const std::tm& today() {
    static const std::tm now = [] {
        const std::time_t seconds = std::time(nullptr);
        const std::tm* local = std::localtime(&seconds);
        return local ? *local : std::tm{};
    }();
    return now;
}

}  // namespace

std::time_t entryTime(uint16_t time, uint16_t date) {
    std::tm local = today();
    local.tm_isdst = -1;  // let the conversion decide whether summer time applies
    local.tm_sec = 2 * (time & 0x1F);
    local.tm_min = (time >> 5) & 0x3F;
    local.tm_hour = time >> 11;
    local.tm_mday = date & 0x1F;
    local.tm_mon = ((date >> 5) & 0x0F) - 1;
    local.tm_year = (date >> 9) + 80;
    return std::mktime(&local);
}

void setFileTime(const char* path, uint16_t time, uint16_t date) {
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_NOW;
    times[1].tv_sec = entryTime(time, date);
    times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, path, times, 0);
}
