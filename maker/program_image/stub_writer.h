// The stub writer: adds the constants segment to a stub (the setup program
// without a product) as its payload section (image/payload_section.h).
// Adding it changes no byte of the stub but the header fields the new
// section needs: the section count, its section header, the size of the
// image and of the initialised data, and the checksum; the file ends where
// the section's raw data, the segment padded with zeros to the file
// alignment, ends.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace maker {

// True when appendPayloadSection can extend the stub; false, with *reason,
// for the refusals below that concern the stub.
bool stubCanCarryPayload(std::span<const std::uint8_t> stub, std::string* reason);

// Writes to *image the stub's bytes with the segment appended as its
// payload section and the CheckSum set. False, with *reason saying why, and
// *image unspecified, when the stub is not a PE32 image, already carries a
// payload section, is signed, has data after its last section (such as a
// symbol table), has no room after its section table for one more section
// header, or when the segment would not fit in a 32-bit image.
bool appendPayloadSection(std::span<const std::uint8_t> stub,
                          std::span<const std::uint8_t> segment, std::string* image,
                          std::string* reason);

// How a setup program carrying a segment of a given size starts and ends,
// for writing it in pieces: `bytes`, then the segment, then `padding` zeros,
// then the CheckSum (image::imageChecksum over all of it) put at
// `checkSumOffset`.
struct PayloadImageStart {
  std::string bytes;          // the stub with the headers set, the CheckSum 0
  std::uint64_t padding = 0;  // zeros after the segment, to the file alignment
  std::uint64_t checkSumOffset = 0;
};

// Fills *start for a segment of `segmentSize` bytes. False, with *reason,
// as appendPayloadSection refuses.
bool payloadImageStart(std::span<const std::uint8_t> stub, std::uint64_t segmentSize,
                       PayloadImageStart* start, std::string* reason);

}  // namespace maker
