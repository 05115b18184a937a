// The maker's look of the setup window: a second record in the payload
// section, right after the constants segment, that `setupkit build
// --product` writes. Without it (a build without a product file) the window
// keeps the stub's own captions, logo and promotion row.
//
// Layout, back to back with no padding:
//
// | Offset | Width | Field |
// |---|---|---|
// | 0 | 8 | the tag "WINLOOK\0" |
// | 8 | ... | seven texts, code page 936, each ending in a NUL: titleLabel's caption, hintLabel's caption, promoLabel's caption, promoLink1's caption and web address, promoLink2's caption and web address |
// | | 1 | 1: the promotion row shown, 0: hidden |
// | | 8 + n | the logo as a byte block (byte_block.h); n = 0: the stub's own logo |
//
// Further records may follow the logo (payload_records.h). Like the
// segment, the records are read where the image holds them and never
// copied, changed or freed.
#pragma once

#include <cstdint>

#include "segment/byte_block.h"

namespace segment {

inline constexpr char kWindowLookTag[8] = {'W', 'I', 'N', 'L', 'O', 'O', 'K', '\0'};

struct WindowLook {
  const char* title;       // titleLabel
  const char* hint;        // hintLabel
  const char* promoLabel;  // promoLabel
  const char* link1Text;   // promoLink1's caption
  const char* link1Url;    // its web address: "http(s)://...", or "" (opens nothing)
  const char* link2Text;
  const char* link2Url;
  bool promoShown;         // promoLabel, promoLink1 and promoLink2 shown
  ByteBlockView logo;      // logoPicture's PNG or JPEG; count 0: the stub's own
};

// Walks a record laid out as above. False, with `*look` unspecified, when
// the tag differs, a text runs off the end, the flag is neither 0 nor 1, the
// head is not a byte block's or bytes are left over.
bool parseWindowLook(const std::uint8_t* start, std::uint32_t length, WindowLook* look);

// The same for a record at the start of `length` bytes that may go on after
// it: false as parseWindowLook but for bytes left over; *recordLength is
// where the record ends, after its logo.
bool parseWindowLookPrefix(const std::uint8_t* start, std::uint32_t length, WindowLook* look,
                           std::uint32_t* recordLength);

}  // namespace segment
