// Walks the payload section's records in place (see payload_records.h).
#include "segment/payload_records.h"

#include <cstring>

#include "port/little_endian.h"

namespace segment {

bool parsePayloadSection(const std::uint8_t* start, std::uint32_t length, PayloadSection* section) {
  *section = PayloadSection{};
  std::uint32_t offset = 0;
  if (!parseConstantsSegmentPrefix(start, length, &section->constants, &offset)) return false;
  if (offset == length) return true;
  std::uint32_t lookLength = 0;
  if (!parseWindowLookPrefix(start + offset, length - offset, &section->look, &lookLength)) {
    return false;
  }
  section->hasLook = true;
  offset += lookLength;
  if (length - offset >= kRecordHeadSize &&
      std::memcmp(start + offset, kLanguageSetTag, sizeof kLanguageSetTag) == 0) {
    const std::uint32_t bodyLength = port::le32At(start + offset + sizeof kLanguageSetTag);
    if (bodyLength > length - offset - kRecordHeadSize) return false;
    if (!parseLanguageSet(start + offset + kRecordHeadSize, bodyLength, &section->languages)) {
      return false;
    }
    section->hasLanguages = true;
    offset += kRecordHeadSize + bodyLength;
  }
  if (offset == length) return true;
  return parseSetupOptions(start + offset, length - offset, &section->options);
}

}  // namespace segment
