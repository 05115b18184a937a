// Walks the window look record in place (see window_look.h).
#include "segment/window_look.h"

#include <cstring>

namespace segment {

bool parseWindowLookPrefix(const std::uint8_t* start, std::uint32_t length, WindowLook* look,
                           std::uint32_t* recordLength) {
  if (length < sizeof kWindowLookTag || std::memcmp(start, kWindowLookTag, sizeof kWindowLookTag) != 0) {
    return false;
  }
  const char** texts[] = {&look->title,     &look->hint,     &look->promoLabel, &look->link1Text,
                          &look->link1Url,  &look->link2Text, &look->link2Url};
  std::uint32_t offset = sizeof kWindowLookTag;
  for (const char** text : texts) {
    const void* nul = std::memchr(start + offset, 0, length - offset);
    if (nul == nullptr) return false;
    *text = reinterpret_cast<const char*>(start + offset);
    offset = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(nul) - start) + 1;
  }
  if (length - offset < 1 + kByteBlockHeadSize || start[offset] > 1) return false;
  look->promoShown = start[offset] == 1;
  ++offset;
  if (!readByteBlock(start + offset, &look->logo)) return false;
  if (static_cast<std::uint32_t>(look->logo.count) > length - offset - kByteBlockHeadSize) return false;
  *recordLength = offset + kByteBlockHeadSize + static_cast<std::uint32_t>(look->logo.count);
  return true;
}

bool parseWindowLook(const std::uint8_t* start, std::uint32_t length, WindowLook* look) {
  std::uint32_t recordLength = 0;
  return parseWindowLookPrefix(start, length, look, &recordLength) && recordLength == length;
}

}  // namespace segment
