// Where the constants segment lies in the running setup image: it is the
// image's last section, read-only initialised data, and its pages are mapped
// from the image read-only, the whole archive inside them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "image/payload_section.h"
#include "segment/constants_segment.h"
#include "segment/image_constants.h"

namespace {

TEST(ConstantsSegmentImage, SegmentIsTheLastSectionMappedReadOnly) {
  ASSERT_TRUE(segment::loadImageConstants()) << "this program carries no segment";
  const segment::SetupConstants& constants = segment::setupConstants();

  const auto* image = reinterpret_cast<const std::uint8_t*>(GetModuleHandleA(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(image + dos->e_lfanew);
  const auto* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
      reinterpret_cast<const std::uint8_t*>(&nt->OptionalHeader) +
      nt->FileHeader.SizeOfOptionalHeader);
  ASSERT_GT(nt->FileHeader.NumberOfSections, 0);
  const IMAGE_SECTION_HEADER& last = sections[nt->FileHeader.NumberOfSections - 1];
  EXPECT_EQ(0, std::memcmp(last.Name, image::kPayloadSectionName,
                           sizeof image::kPayloadSectionName - 1));
  EXPECT_EQ(0u, last.Characteristics & IMAGE_SCN_MEM_WRITE);
  EXPECT_NE(0u, last.Characteristics & IMAGE_SCN_MEM_READ);
  EXPECT_NE(0u, last.Characteristics & IMAGE_SCN_CNT_INITIALIZED_DATA);

  // The segment starts the section, and the archive lies inside it.
  const std::uint8_t* first = image + last.VirtualAddress;
  const std::uint8_t* end = first + last.Misc.VirtualSize;
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(constants.folderDialogTitle), first);
  const std::uint8_t* archive = constants.archive.bytes;
  const std::int32_t length = constants.archive.count;
  ASSERT_GT(length, 0);
  ASSERT_GE(archive, first);
  ASSERT_LE(archive + length, end);

  // The pages as mapped: image pages, read-only, at the archive's start,
  // middle and end.
  for (const std::uint8_t* address : {archive, archive + length / 2, archive + length - 1}) {
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_NE(0u, VirtualQuery(address, &info, sizeof info));
    EXPECT_EQ(static_cast<DWORD>(MEM_IMAGE), info.Type);
    EXPECT_EQ(static_cast<DWORD>(PAGE_READONLY), info.Protect & 0xFF)
        << "at offset " << (address - archive) << " of the archive";
  }
}

}  // namespace
