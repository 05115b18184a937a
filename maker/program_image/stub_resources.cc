// Replaces a stub's resource section (see stub_resources.h).
#include "maker/program_image/stub_resources.h"

#include "image/pe_image.h"
#include "maker/program_image/alignment.h"
#include "port/little_endian.h"

namespace maker {
namespace {

inline constexpr std::uint32_t kResourceDirectory = image::kOptionalDataDirectories + 8 * 2;

bool lastSection(std::span<const std::uint8_t> stub, image::PeHeaders* headers,
                 const image::SectionHeader** section, std::string* reason) {
  if (!image::readPeHeaders(stub, headers, reason)) return false;
  *section = lastResourceSection(stub, *headers);
  if (*section == nullptr) {
    *reason = "its resources are not its last section (the stub is linked with them last)";
    return false;
  }
  if ((*section)->pointerToRawData + std::uint64_t{(*section)->sizeOfRawData} != stub.size() ||
      headers->symbolTablePointer != 0 || headers->certificateTableSize != 0) {
    *reason = "it has data after its resources (a symbol table, a signature or an appended file)";
    return false;
  }
  return true;
}

}  // namespace

bool stubResources(std::span<const std::uint8_t> stub, std::vector<Resource>* resources,
                   std::string* reason) {
  image::PeHeaders headers;
  const image::SectionHeader* section = nullptr;
  return lastSection(stub, &headers, &section, reason) &&
         readResources(stub, headers, resources, reason);
}

bool replaceStubResources(std::span<const std::uint8_t> stub, const std::vector<Resource>& resources,
                          std::string* image, std::string* reason) {
  image::PeHeaders headers;
  const image::SectionHeader* section = nullptr;
  if (!lastSection(stub, &headers, &section, reason)) return false;
  const std::string bytes = layOutResources(resources, section->virtualAddress);
  const std::uint64_t rawSize = alignUp(bytes.size(), headers.fileAlignment);
  const std::uint64_t sizeOfImage =
      alignUp(std::uint64_t{section->virtualAddress} + bytes.size(), headers.sectionAlignment);
  if (sizeOfImage > 0x7FFFFFFF || section->pointerToRawData + rawSize > 0x7FFFFFFF) {
    *reason = "the resources do not fit in a 32-bit program image";
    return false;
  }
  image->assign(reinterpret_cast<const char*>(stub.data()), section->pointerToRawData);
  image->append(bytes);
  image->append(static_cast<std::size_t>(rawSize - bytes.size()), '\0');

  const std::uint64_t header = headers.sectionTableOffset +
                               std::uint64_t{image::kSectionHeaderSize} * (headers.numberOfSections - 1u);
  port::putLe32(image, header + image::kSectionVirtualSize, static_cast<std::uint32_t>(bytes.size()));
  port::putLe32(image, header + image::kSectionSizeOfRawData, static_cast<std::uint32_t>(rawSize));
  const std::uint64_t optional = headers.optionalHeaderOffset;
  port::putLe32(image, optional + kResourceDirectory + 4, static_cast<std::uint32_t>(bytes.size()));
  port::putLe32(image, optional + image::kOptionalSizeOfImage, static_cast<std::uint32_t>(sizeOfImage));
  const std::uint64_t initialized = optional + image::kOptionalSizeOfInitializedData;
  const std::uint32_t others = port::le32At(stub.data() + initialized) - section->sizeOfRawData;
  port::putLe32(image, initialized, others + static_cast<std::uint32_t>(rawSize));
  port::putLe32(image, headers.checkSumOffset(), 0);
  return true;
}

}  // namespace maker
