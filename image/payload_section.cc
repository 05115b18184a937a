// Finds the payload section in an image's section table (see payload_section.h).
#include "image/payload_section.h"

namespace image {

const SectionHeader* payloadSectionOf(const PeHeaders& headers) {
  if (headers.sections.empty() || headers.sections.back().name != kPayloadSectionName) {
    return nullptr;
  }
  return &headers.sections.back();
}

}  // namespace image
