// The running program's constants segment, read through its own PE headers
// (see image_constants.h).
#include <windows.h>

#include <cstdlib>

#include "image/payload_section.h"
#include "image/pe_image.h"
#include "segment/image_constants.h"
#include "segment/window_look.h"

namespace segment {
namespace {

// The headers are mapped at the image base, within its first page.
inline constexpr std::size_t kHeaderPage = 4096;

SetupConstants loaded{};
bool isLoaded = false;
WindowLook look{};
bool hasLook = false;
SetupOptions options{};

}  // namespace

bool loadImageConstants() {
  const auto* base = reinterpret_cast<const std::uint8_t*>(GetModuleHandleW(nullptr));
  image::PeHeaders headers;
  std::string reason;
  if (!image::readPeHeaders({base, kHeaderPage}, &headers, &reason)) return false;
  const image::SectionHeader* section = image::payloadSectionOf(headers);
  if (section == nullptr || section->virtualSize == 0) return false;
  SetupConstants parsed{};
  WindowLook parsedLook{};
  bool parsedHasLook = false;
  SetupOptions parsedOptions{};
  if (!parsePayloadSection(base + section->virtualAddress, section->virtualSize, &parsed,
                           &parsedLook, &parsedHasLook, &parsedOptions)) {
    return false;
  }
  loaded = parsed;
  look = parsedLook;
  hasLook = parsedHasLook;
  options = parsedOptions;
  isLoaded = true;
  return true;
}

const SetupConstants& setupConstants() {
  if (!isLoaded) std::abort();
  return loaded;
}

const WindowLook* imageWindowLook() { return hasLook ? &look : nullptr; }

const SetupOptions& imageSetupOptions() { return options; }

}  // namespace segment
