// The constants segment linked into this program (see constants_segment.h).
// Kept apart from the parser so that code using only the parser does not
// pull the segment, and with it the product archive, into its image.
#include <cstdlib>

#include "payload/constants_segment.h"

// Defined by the generated assembler source (make_constants_segment.py).
extern "C" const std::uint8_t brisolan_constants_segment[];
extern "C" const std::uint32_t brisolan_constants_length;

namespace payload {

SegmentExtent linkedSegment() {
  return SegmentExtent{brisolan_constants_segment, brisolan_constants_length};
}

const SetupConstants& setupConstants() {
  static const SetupConstants constants = [] {
    SetupConstants parsed{};
    const SegmentExtent segment = linkedSegment();
    if (!parseConstantsSegment(segment.start, segment.length, &parsed)) std::abort();
    return parsed;
  }();
  return constants;
}

}  // namespace payload
