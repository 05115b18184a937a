// SOURCE_DATE_EPOCH's clamp (see source_date_epoch.h).
#include "maker/archive/source_date_epoch.h"

#include <cstdint>

#include "port/calendar.h"

namespace maker {

bool sourceDateEpochTime(const char* text, port::FileTime* time) {
  constexpr std::uint64_t kLastSecond = 253402300799;  // 9999-12-31 23:59:59 UTC
  std::uint64_t seconds = 0;
  // Without this test an empty text would pass the loop and count as 0 seconds.
  if (*text == '\0') return false;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return false;
    seconds = seconds * 10 + static_cast<std::uint64_t>(*c - '0');
    // Tested after each digit, so the value stays at most kLastSecond before the next
    // multiplication by ten and a text of any length cannot overflow 64 bits.
    if (seconds > kLastSecond) return false;
  }
  *time = static_cast<port::FileTime>(seconds) * port::calendar::kTicksPerSecond +
          static_cast<port::FileTime>(port::calendar::kUnixEpochFileTime);
  return true;
}

void clampEntryTimes(std::vector<ArchiveItem>* items, port::FileTime limit) {
  for (ArchiveItem& item : *items) {
    for (port::FileTime* time :
         {&item.times.modification, &item.times.access, &item.times.creation}) {
      if (*time > limit) *time = limit;
    }
  }
}

}  // namespace maker
