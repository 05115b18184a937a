// The payload section as the setup program reads it, back to back:
//
// 1. the constants segment (constants_segment.h);
// 2. from a build with a product file, the window look record (window_look.h);
// 3. when the product has languages of its own, the languages record: the
//    tag "LANGSET\0", the body's length n (4 bytes, little-endian), the body
//    of n bytes (language_set.h);
// 4. when an option differs from its default, the options record
//    (setup_options.h), which fills the section to its end.
//
// A record left out keeps the setup's own behaviour for what it holds.
#pragma once

#include <cstdint>

#include "segment/constants_segment.h"
#include "segment/language_set.h"
#include "segment/setup_options.h"
#include "segment/window_look.h"

namespace segment {

inline constexpr std::uint32_t kRecordHeadSize = 12;  // a languages record's tag and length

struct PayloadSection {
  SetupConstants constants{};
  bool hasLook = false;       // a window look record follows the segment
  WindowLook look{};
  bool hasLanguages = false;  // a languages record follows the look
  LanguageSet languages{};
  SetupOptions options{};     // the defaults without an options record
};

// Splits a payload section into the parts above. False when the segment
// does not parse, the bytes after it do not start with a window look
// record, or those after the look are neither a languages record that
// parses (its length within the section) nor an options record that does.
bool parsePayloadSection(const std::uint8_t* start, std::uint32_t length, PayloadSection* section);

}  // namespace segment
