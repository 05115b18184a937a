// Calendar arithmetic between file times and broken-down UTC times, with the
// limits the Win32 conversions keep: years 1601 to 30827, no leap seconds.
// The POSIX port converts with these functions alone; the Win32 port uses
// them to check values and to break a Unix time down before the Win32 calls.
#pragma once

#include <cstdint>

#include "port/port.h"

namespace port::calendar {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerMillisecond = 10'000;
// Seconds from 1601-01-01 to 1970-01-01, and the file time of 1970-01-01.
inline constexpr std::int64_t kUnixEpochSeconds = 11'644'473'600;
inline constexpr std::int64_t kUnixEpochFileTime = kUnixEpochSeconds * kTicksPerSecond;

// The fields of an MS-DOS date and time (years from 1980, seconds in units
// of 2), unchecked.
UtcTime fromDos(std::uint16_t dosDate, std::uint16_t dosTime);

// True when every field is inside the calendar (day within its month).
bool isValid(const UtcTime& time);

// The file time of a valid broken-down time; false when it is not valid.
bool toFileTime(const UtcTime& time, FileTime* fileTime);

// The broken-down time of a file time; false from 2^63 on (as Win32 does).
bool fromFileTime(FileTime fileTime, UtcTime* time);

// The broken-down time of a Unix second; false outside 1601..30827.
bool fromUnixSeconds(std::int64_t unixSeconds, UtcTime* time);

}  // namespace port::calendar
