// Appends the payload section to a stub (see stub_writer.h).
#include "maker/program_image/stub_writer.h"

#include <algorithm>
#include <cstring>

#include "image/image_checksum.h"
#include "image/payload_section.h"
#include "image/pe_image.h"
#include "maker/program_image/alignment.h"
#include "port/little_endian.h"
#include "port/port.h"

namespace maker {
namespace {

using namespace image;
using port::le32At;

// Offsets here are below 2^31 (checked before any write).

bool refuse(std::string* reason, std::string why) {
  *reason = std::move(why);
  return false;
}

// The most sections the Windows loader takes in one image.
inline constexpr std::uint32_t kMostSections = 96;

bool isPowerOfTwo(std::uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Where the new section goes in a stub that can take it.
struct Placement {
  PeHeaders headers;
  std::uint64_t newHeader;   // file offset of the new section header
  std::uint64_t rawEnd;      // where the stub's last section ends: the new raw data
  std::uint64_t virtualEnd;  // where the stub's last section ends in memory
};

bool placeSection(std::span<const std::uint8_t> stub, Placement* placement, std::string* reason) {
  PeHeaders& headers = placement->headers;
  if (!readPeHeaders(stub, &headers, reason)) return false;
  for (const SectionHeader& section : headers.sections) {
    if (section.name == kPayloadSectionName) {
      return refuse(reason, "it already carries a product (a .payload section); build from the stub");
    }
  }
  if (headers.certificateTableOffset != 0 || headers.certificateTableSize != 0) {
    return refuse(reason, "it is signed; build from an unsigned stub and sign the result");
  }
  if (headers.sections.empty()) return refuse(reason, "it has no sections");
  if (headers.numberOfSections >= kMostSections) {
    return refuse(reason, "it has as many sections as an image may have");
  }
  if (!isPowerOfTwo(headers.fileAlignment) || !isPowerOfTwo(headers.sectionAlignment)) {
    return refuse(reason, "its file or section alignment is not a power of two");
  }

  // The file must end where its last section's raw data ends.
  std::uint64_t rawEnd = headers.sizeOfHeaders;
  std::uint64_t firstRaw = stub.size();
  std::uint64_t virtualEnd = 0;
  for (const SectionHeader& section : headers.sections) {
    if (section.sizeOfRawData != 0) {
      rawEnd = std::max<std::uint64_t>(rawEnd, std::uint64_t{section.pointerToRawData} +
                                                   section.sizeOfRawData);
      firstRaw = std::min<std::uint64_t>(firstRaw, section.pointerToRawData);
    }
    virtualEnd = std::max<std::uint64_t>(
        virtualEnd, std::uint64_t{section.virtualAddress} +
                        std::max(section.virtualSize, section.sizeOfRawData));
  }
  if (rawEnd > stub.size()) return refuse(reason, "its last section runs past the end of the file");
  if (rawEnd < stub.size() || headers.symbolTablePointer != 0) {
    return refuse(reason,
                  "it has data after its last section (a symbol table or an appended "
                  "file); link the stub stripped, with nothing appended");
  }
  if (rawEnd % headers.fileAlignment != 0) {
    return refuse(reason, "its last section does not end on the file alignment");
  }

  // One more section header must fit between the table and the first
  // section's data, where the stub has only zeros.
  const std::uint64_t newHeader =
      headers.sectionTableOffset + std::uint64_t{kSectionHeaderSize} * headers.numberOfSections;
  const std::uint64_t room = std::min<std::uint64_t>(headers.sizeOfHeaders, firstRaw);
  if (newHeader + kSectionHeaderSize > room ||
      std::any_of(stub.begin() + static_cast<std::ptrdiff_t>(newHeader),
                  stub.begin() + static_cast<std::ptrdiff_t>(newHeader + kSectionHeaderSize),
                  [](std::uint8_t b) { return b != 0; })) {
    return refuse(reason, "its headers have no room for one more section header");
  }
  placement->newHeader = newHeader;
  placement->rawEnd = rawEnd;
  placement->virtualEnd = virtualEnd;
  return true;
}

}  // namespace

bool stubCanCarryPayload(std::span<const std::uint8_t> stub, std::string* reason) {
  Placement placement;
  return placeSection(stub, &placement, reason);
}

bool payloadImageStart(std::span<const std::uint8_t> stub, std::uint64_t segmentSize,
                       PayloadImageStart* start, std::string* reason) {
  Placement placement;
  if (!placeSection(stub, &placement, reason)) return false;
  const PeHeaders& headers = placement.headers;
  const std::uint64_t newHeader = placement.newHeader;
  const std::uint64_t rawEnd = placement.rawEnd;

  const std::uint64_t virtualAddress = alignUp(placement.virtualEnd, headers.sectionAlignment);
  const std::uint64_t rawSize = alignUp(segmentSize, headers.fileAlignment);
  const std::uint64_t sizeOfImage = alignUp(virtualAddress + segmentSize, headers.sectionAlignment);
  // The setup program reads its own file through the port, whose positions
  // end at kMaxPosition; the image in memory stays within the same bound.
  if (segmentSize == 0 || sizeOfImage > port::kMaxPosition ||
      rawEnd + rawSize > port::kMaxPosition) {
    return refuse(reason, "the product does not fit in a 32-bit program image");
  }

  std::string* image = &start->bytes;
  image->assign(reinterpret_cast<const char*>(stub.data()), stub.size());
  std::memcpy(image->data() + static_cast<std::size_t>(newHeader), kPayloadSectionName, kSectionNameSize);
  port::putLe32(image, newHeader + kSectionVirtualSize, static_cast<std::uint32_t>(segmentSize));
  port::putLe32(image, newHeader + kSectionVirtualAddress, static_cast<std::uint32_t>(virtualAddress));
  port::putLe32(image, newHeader + kSectionSizeOfRawData, static_cast<std::uint32_t>(rawSize));
  port::putLe32(image, newHeader + kSectionPointerToRawData, static_cast<std::uint32_t>(rawEnd));
  port::putLe32(image, newHeader + kSectionCharacteristics, kPayloadSectionCharacteristics);

  const std::uint64_t optional = headers.optionalHeaderOffset;
  port::putLe16(image, headers.fileHeaderOffset + kFileNumberOfSections,
          static_cast<std::uint16_t>(headers.numberOfSections + 1));
  port::putLe32(image, optional + kOptionalSizeOfImage, static_cast<std::uint32_t>(sizeOfImage));
  const std::uint64_t initialized = optional + kOptionalSizeOfInitializedData;
  port::putLe32(image, initialized, le32At(stub.data() + initialized) + static_cast<std::uint32_t>(rawSize));
  port::putLe32(image, headers.checkSumOffset(), 0);
  start->padding = rawSize - segmentSize;
  start->checkSumOffset = headers.checkSumOffset();
  return true;
}

bool appendPayloadSection(std::span<const std::uint8_t> stub,
                          std::span<const std::uint8_t> segment, std::string* image,
                          std::string* reason) {
  PayloadImageStart start;
  if (!payloadImageStart(stub, segment.size(), &start, reason)) return false;
  *image = std::move(start.bytes);
  image->append(reinterpret_cast<const char*>(segment.data()), segment.size());
  image->append(static_cast<std::size_t>(start.padding), '\0');
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(image->data());
  port::putLe32(image, start.checkSumOffset, imageChecksum({bytes, image->size()}, start.checkSumOffset));
  return true;
}

}  // namespace maker
