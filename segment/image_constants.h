// The setup program's constants, found through its own image: the payload
// section (image/payload_section.h) in the section table of the running program's
// PE headers, its virtual address and size giving the segment and, after
// it, the maker's records when the maker gave them (payload_records.h).
#pragma once

#include "segment/constants_segment.h"
#include "segment/payload_records.h"

namespace segment {

// Finds and parses the payload section of the running program's image and
// makes its constants those that setupConstants() returns. False when the
// image has no payload section (a stub) or its segment does not parse (a
// damaged one).
bool loadImageConstants();

// The whole payload section as loadImageConstants found it: the segment's
// constants and the maker's records (hasLook false for a program built
// without a product file, whose window keeps the stub's own look). Called
// before they are loaded, it stops the program (std::abort).
const PayloadSection& imagePayload();

}  // namespace segment
