// The running program's constants segment, read through its own PE headers
// (see image_constants.h).
#include <windows.h>

#include <cstdlib>

#include "image/payload_section.h"
#include "image/pe_image.h"
#include "segment/image_constants.h"

namespace segment {
namespace {

// The headers are mapped at the image base, within its first page.
inline constexpr std::size_t kHeaderPage = 4096;

PayloadSection loaded{};
bool isLoaded = false;

}  // namespace

bool loadImageConstants() {
  const auto* base = reinterpret_cast<const std::uint8_t*>(GetModuleHandleW(nullptr));
  image::PeHeaders headers;
  std::string reason;
  if (!image::readPeHeaders({base, kHeaderPage}, &headers, &reason)) return false;
  const image::SectionHeader* section = image::payloadSectionOf(headers);
  if (section == nullptr || section->virtualSize == 0) return false;
  PayloadSection parsed{};
  if (!parsePayloadSection(base + section->virtualAddress, section->virtualSize, &parsed)) {
    return false;
  }
  loaded = parsed;
  isLoaded = true;
  return true;
}

const SetupConstants& setupConstants() {
  if (!isLoaded) std::abort();
  return loaded.constants;
}

const PayloadSection& imagePayload() {
  if (!isLoaded) std::abort();
  return loaded;
}

}  // namespace segment
