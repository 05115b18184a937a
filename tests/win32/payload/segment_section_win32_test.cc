// Where the constants segment lies in the Windows image: in a read-only
// section of this program's own image, with the whole archive inside it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "payload/constants_segment.h"

namespace {

TEST(ConstantsSegmentImage, SegmentLiesInAReadOnlySectionOfTheImage) {
  const payload::SegmentExtent segment = payload::linkedSegment();
  const auto* image = reinterpret_cast<const std::uint8_t*>(GetModuleHandleA(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(image + dos->e_lfanew);
  const auto* section = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
      reinterpret_cast<const std::uint8_t*>(&nt->OptionalHeader) +
      nt->FileHeader.SizeOfOptionalHeader);
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(segment.start);
  const std::uintptr_t end = start + segment.length;
  const IMAGE_SECTION_HEADER* holder = nullptr;
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(image) + section->VirtualAddress;
    if (start >= first && end <= first + section->Misc.VirtualSize) holder = section;
  }
  ASSERT_NE(nullptr, holder) << "the segment is not inside one section of the image";
  EXPECT_EQ(0, std::memcmp(holder->Name, ".rdata", 6));
  EXPECT_EQ(0u, holder->Characteristics & IMAGE_SCN_MEM_WRITE);
  EXPECT_NE(0u, holder->Characteristics & IMAGE_SCN_MEM_READ);

  // The pages as mapped: read-only at the start, in the middle and at the end.
  for (std::uintptr_t address : {start, start + segment.length / 2, end - 1}) {
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_NE(0u, VirtualQuery(reinterpret_cast<const void*>(address), &info, sizeof info));
    EXPECT_EQ(static_cast<DWORD>(MEM_IMAGE), info.Type);
    EXPECT_EQ(static_cast<DWORD>(PAGE_READONLY), info.Protect & 0xFF) << std::hex << address;
  }
}

}  // namespace
