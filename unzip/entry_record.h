// The pieces of an entry record that come from stored fields: Windows
// attributes from the external attributes, and file times from the DOS date
// and time and the extended-timestamp block.
#pragma once

#include <cstdint>

#include "port/port.h"

namespace unzip {

// Windows attribute flags for a central record's external attributes.
std::uint32_t mapAttributes(std::uint32_t externalAttributes);

struct EntryTimes {
  port::FileTime modification = 0;
  port::FileTime access = 0;
  port::FileTime creation = 0;
};

// All three times from the DOS date (high 16 bits) and time (low 16 bits)
// taken as UTC; all 0 when they are not a valid calendar value.
EntryTimes dosTimes(std::uint32_t dosDateTime);

// Replaces the times that the first 'UT' block of a local extra field holds.
// A time whose four bytes would lie outside the block's data or the field
// ends the scan; the times before it count.
void applyExtendedTimestamp(const std::uint8_t* extra, std::uint32_t length, EntryTimes* times);

}  // namespace unzip
