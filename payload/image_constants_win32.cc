// The running program's constants segment, read through its own PE headers
// (see image_constants.h).
#include <windows.h>

#include <cstdlib>

#include "payload/image_constants.h"
#include "payload/payload_section.h"

namespace payload {
namespace {

// The headers are mapped at the image base, within its first page.
inline constexpr std::size_t kHeaderPage = 4096;

SetupConstants loaded{};
bool isLoaded = false;

}  // namespace

bool loadImageConstants() {
  const auto* base = reinterpret_cast<const std::uint8_t*>(GetModuleHandleA(nullptr));
  PeHeaders headers;
  std::string reason;
  if (!readPeHeaders({base, kHeaderPage}, &headers, &reason)) return false;
  const SectionHeader* section = payloadSectionOf(headers);
  if (section == nullptr || section->virtualSize == 0) return false;
  SetupConstants parsed{};
  if (!parseConstantsSegment(base + section->virtualAddress, section->virtualSize, &parsed)) {
    return false;
  }
  loaded = parsed;
  isLoaded = true;
  return true;
}

const SetupConstants& setupConstants() {
  if (!isLoaded) std::abort();
  return loaded;
}

}  // namespace payload
