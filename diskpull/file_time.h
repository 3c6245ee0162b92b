#pragma once

#include <cstdint>
#include <ctime>

// The calendar time of an entry's time and date words, read as local time.
// Fields out of their ranges carry over as the local-time conversion does it.
std::time_t entryTime(uint16_t time, uint16_t date);

// Gives the file the entry's time as modification time and the current time
// as access time. Whether that works is not checked: the file stays as it is.
void setFileTime(const char* path, uint16_t time, uint16_t date);
