// The setup program's constants, found through its own image: the payload
// section (image/payload_section.h) in the section table of the running program's
// PE headers, its virtual address and size giving the segment and, after
// it, the window look record and the options record when the maker gave them.
#pragma once

#include "segment/constants_segment.h"
#include "segment/setup_options.h"
#include "segment/window_look.h"

namespace segment {

// Finds and parses the payload section of the running program's image and
// makes its constants those that setupConstants() returns. False when the
// image has no payload section (a stub) or its segment does not parse (a
// damaged one).
bool loadImageConstants();

// The window look record the payload section carries after the segment,
// once loadImageConstants has found it; nullptr for a program built without
// a product file, whose window keeps the stub's own look.
const WindowLook* imageWindowLook();

// The options record the payload section carries after the window look,
// once loadImageConstants has found it; the defaults when it carries none.
const SetupOptions& imageSetupOptions();

}  // namespace segment
