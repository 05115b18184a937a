// The setup program's constants, found through its own image: the payload
// section (image/payload_section.h) in the section table of the running program's
// PE headers, its virtual address and size giving the segment.
#pragma once

#include "segment/constants_segment.h"

namespace segment {

// Finds and parses the payload section of the running program's image and
// makes its constants those that setupConstants() returns. False when the
// image has no payload section (a stub) or its segment does not parse (a
// damaged one).
bool loadImageConstants();

}  // namespace segment
