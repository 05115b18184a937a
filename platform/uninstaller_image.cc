// The uninstaller's image from the running setup's (see uninstaller_image.h).
#include "platform/uninstaller_image.h"

#include <cstring>

#include "image/image_checksum.h"
#include "image/payload_section.h"
#include "image/pe_image.h"
#include "port/little_endian.h"
#include "segment/payload_records.h"
#include "segment/setup_options.h"

namespace platform {
namespace {

std::uint32_t alignedUp(std::uint32_t value, std::uint32_t alignment) {
  return alignment == 0 ? value : (value + alignment - 1) / alignment * alignment;
}

std::uint32_t wordAt(const std::string& bytes, std::size_t offset) {
  return port::le32At(reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset);
}

// The payload section's bytes without the product, with the removal role:
// the segment's texts, an empty archive, the segment's double and the
// records after it as they are (the look, the languages), then the options
// record with the role.
bool sectionWithoutProduct(std::span<const std::uint8_t> section, std::string* bytes, std::string* reason) {
  const auto length = static_cast<std::uint32_t>(section.size());
  segment::PayloadSection parsed;
  if (!segment::parsePayloadSection(section.data(), length, &parsed)) {
    *reason = "the payload section does not parse";
    return false;
  }
  if (!parsed.hasLook) {
    *reason = "the payload section carries no window look record";
    return false;
  }
  // The options record fills the section to its end, written as the maker writes it.
  const std::string options = segment::setupOptionsRecord(parsed.options);
  const auto* raw = reinterpret_cast<const char*>(section.data());
  if (options.size() > length || options.compare(0, options.size(), raw + length - options.size(), options.size()) != 0) {
    *reason = "the options record is not the section's last";
    return false;
  }
  const auto headOffset = static_cast<std::size_t>(parsed.constants.payloadArchive - section.data());
  const std::size_t archiveEnd =
      headOffset + segment::kByteBlockHeadSize + static_cast<std::size_t>(parsed.constants.archive.count);
  bytes->assign(raw, headOffset);
  bytes->append("\x01\0\0\0\0\0\0\0", segment::kByteBlockHeadSize);  // one dimension, no bytes
  bytes->append(raw + archiveEnd, length - options.size() - archiveEnd);
  parsed.options.removal = true;
  bytes->append(segment::setupOptionsRecord(parsed.options));
  return true;
}

}  // namespace

bool uninstallerImage(std::span<const std::uint8_t> stubPart, std::span<const std::uint8_t> section,
                      std::string* image, std::string* reason) {
  image::PeHeaders headers;
  if (!image::readPeHeaders(stubPart, &headers, reason)) return false;
  const image::SectionHeader* payload = image::payloadSectionOf(headers);
  if (payload == nullptr || payload->pointerToRawData != stubPart.size()) {
    *reason = "the payload section is not the image's last";
    return false;
  }
  std::string sectionBytes;
  if (!sectionWithoutProduct(section, &sectionBytes, reason)) return false;
  const auto virtualSize = static_cast<std::uint32_t>(sectionBytes.size());
  const std::uint32_t rawSize = alignedUp(virtualSize, headers.fileAlignment);

  image->assign(reinterpret_cast<const char*>(stubPart.data()), stubPart.size());
  const std::size_t sectionHeader =
      headers.sectionTableOffset + (headers.sections.size() - 1) * image::kSectionHeaderSize;
  port::putLe32(image, sectionHeader + image::kSectionVirtualSize, virtualSize);
  port::putLe32(image, sectionHeader + image::kSectionSizeOfRawData, rawSize);
  const std::size_t optional = headers.optionalHeaderOffset;
  const std::uint32_t initialised = wordAt(*image, optional + image::kOptionalSizeOfInitializedData);
  port::putLe32(image, optional + image::kOptionalSizeOfInitializedData,
            initialised - payload->sizeOfRawData + rawSize);
  port::putLe32(image, optional + image::kOptionalSizeOfImage,
            alignedUp(payload->virtualAddress + virtualSize, headers.sectionAlignment));
  const std::size_t certificate = optional + image::kOptionalDataDirectories + image::kCertificateDirectoryIndex * 8;
  if (wordAt(*image, optional + image::kOptionalNumberOfRvaAndSizes) > image::kCertificateDirectoryIndex) {
    port::putLe32(image, certificate, 0);
    port::putLe32(image, certificate + 4, 0);
  }
  *image += sectionBytes;
  image->append(rawSize - virtualSize, '\0');
  port::putLe32(image, headers.checkSumOffset(), 0);
  port::putLe32(image, headers.checkSumOffset(),
            image::imageChecksum({reinterpret_cast<const std::uint8_t*>(image->data()), image->size()},
                                 headers.checkSumOffset()));
  return true;
}

}  // namespace platform
