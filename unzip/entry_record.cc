// Attribute mapping and entry times.
#include "unzip/entry_record.h"

#include <algorithm>

#include "port/little_endian.h"
#include "unzip/zip_layout.h"

namespace unzip {
namespace {

using port::le16At;
using port::le32At;

// Turns stored attribute bits and timestamps into Windows flags and file times. dosTimes gives all
// three times one value from the central record's field, and applyExtendedTimestamp then
// overwrites those it finds in an extra field, so it has to run second.
constexpr std::uint16_t kExtendedTimestampTag = 0x5455;  // 'U', 'T'

}  // namespace

std::uint32_t mapAttributes(std::uint32_t external) {
  std::uint32_t attributes = port::kAttrNormal;
  if ((external & 0x40000000) != 0 || (external & zip::kExternalDirectory) != 0) {
    attributes |= port::kAttrDirectory;
  }
  if ((external & zip::kExternalArchive) != 0) attributes |= port::kAttrArchive;
  if ((external & 0x02) != 0) attributes |= port::kAttrHidden;
  // Read-only is also set when bit 0x00800000 is clear, so an external value of 0 maps to normal
  // plus read-only.
  if ((external & 0x00800000) == 0 || (external & 0x01) != 0) attributes |= port::kAttrReadOnly;
  if ((external & 0x04) != 0) attributes |= port::kAttrSystem;
  return attributes;
}

EntryTimes dosTimes(std::uint32_t dosDateTime) {
  EntryTimes times;
  port::FileTime converted = 0;
  if (port::dosDateTimeToFileTime(static_cast<std::uint16_t>(dosDateTime >> 16),
                                  static_cast<std::uint16_t>(dosDateTime & 0xFFFF), &converted)) {
    times.modification = times.access = times.creation = converted;
  }
  return times;
}

void applyExtendedTimestamp(const std::uint8_t* extra, std::uint32_t length, EntryTimes* times) {
  std::uint32_t i = 0;
  // Needs the 4-byte block header and one byte more, so that the flags at i + 4 lie inside the
  // field.
  while (i + 4 < length) {
    const std::uint16_t tag = le16At(extra + i);
    const std::uint16_t dataSize = le16At(extra + i + 2);
    if (tag != kExtendedTimestampTag) {
      i += 4 + dataSize;
      continue;
    }
    const std::uint8_t flags = extra[i + 4];
    const std::uint32_t dataEnd = std::min(i + 4 + dataSize, length);
    std::uint32_t at = i + 5;
    port::FileTime* targets[] = {&times->modification, &times->access, &times->creation};
    for (unsigned bit = 0; bit < 3; ++bit) {
      // An absent time takes up no bytes. With i = 0 and flags 0x05, the modification time is at 5
      // and the creation time at 9.
      if ((flags & (1u << bit)) == 0) continue;
      if (at + 4 > dataEnd) break;
      const auto unixTime = static_cast<std::int32_t>(le32At(extra + at));
      port::FileTime converted = 0;
      // A time that cannot be converted keeps its earlier value, but its four bytes are still
      // skipped.
      if (port::unixTimeToFileTime(unixTime, &converted)) *targets[bit] = converted;
      at += 4;
    }
    return;
  }
}

}  // namespace unzip
