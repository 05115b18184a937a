// The setup program's constants segment: one contiguous read-only block in
// the program image holding every stored constant of the setup flow, back to
// back with no padding, in this order: ten texts (code page 936, each ending
// in a NUL), the byte block `payloadArchive` (the product archive), and the
// double 5.0 as the last item. `setupkit build` makes it from the texts and
// install directory defaults of maker/text/flow_texts_and_defaults.txt and the
// product archive (maker/program_image/segment_builder.h) and adds it to the stub as the
// image's last section (image/payload_section.h); the program finds it
// through its own section table (image_constants.h). Nothing in it is ever copied, changed or freed.
//
// Sections: the segment's extent; the named view. The byte block is in
// byte_block.h.
#pragma once

#include <cstdint>

#include "segment/byte_block.h"

namespace segment {

// ---- The segment's extent --------------------------------------------------------

// Where the segment starts and how many bytes it has, as the image records it.
struct SegmentExtent {
  const std::uint8_t* start;
  std::uint32_t length;
};

// ---- The named view ------------------------------------------------------------

// Every stored constant, by name, pointing into the segment.
struct SetupConstants {
  const char* folderDialogTitle;    // "请选择安装位置": prompt of the folder dialog
  const char* emptyText;            // "": the empty text, passed for an absent one
  const char* preferredDirectory;   // "D:\Brisolan"
  const char* fallbackParent;       // "C:\Program Files (x86)"
  const char* fallbackDirectory;    // "C:\Program Files (x86)\Brisolan"
  const char* shortcutFileSuffix;   // "\Brisolan.lnk": after the desktop folder
  const char* programSuffix;        // "\Bin\Kelvoro.exe": after the install directory
  const char* separator;            // "\"
  const char* shortcutDescription;  // "Brisolan"
  const char* archiveFileSuffix;    // "\Setup.zip": after the install directory
  const std::uint8_t* payloadArchive;  // the byte block as stored (its head)
  ByteBlockView archive;            // payloadArchive's head read: count and bytes
  double progressStep;              // 5.0: read from the segment's last 8 bytes
};

// Walks a segment laid out as above. False, with `*constants` unspecified,
// when the texts, the byte block and the double do not fill exactly
// `length` bytes (a text runs off the end, the head is not a byte block's,
// or bytes are left over).
// Walks a segment at the start of `length` bytes that may go on after it
// (the payload section's window look record, window_look.h). False as
// parseConstantsSegment but for bytes left over; *segmentLength is where
// the segment ends, after its double.
bool parseConstantsSegmentPrefix(const std::uint8_t* start, std::uint32_t length,
                                 SetupConstants* constants, std::uint32_t* segmentLength);

// The segment's head alone: of a segment of `length` bytes, the first
// `available` at `start` (the archive and what follows it need not be
// there). Reads the texts and the byte block's head into *constants (not
// the double) and sets *archiveOffset to where the archive's bytes start.
// False as parseConstantsSegmentPrefix, or when the texts and the head do
// not lie within `available`.
bool parseConstantsSegmentHead(const std::uint8_t* start, std::uint32_t available,
                               std::uint32_t length, SetupConstants* constants,
                               std::uint32_t* archiveOffset);

bool parseConstantsSegment(const std::uint8_t* start, std::uint32_t length,
                           SetupConstants* constants);

// The constants of the segment this program carries. The setup program
// loads them from its own image at start (image_constants.h) and stops with
// a message when it has none; a test program makes a segment of its own
// (tests/support/test_constants.cc). Called before they are loaded, it
// stops the program (std::abort): a fault of the program, not of its input.
const SetupConstants& setupConstants();

}  // namespace segment
