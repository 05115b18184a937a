// The stub writer: the payload section added to a forged stub, what
// changes in the stub's bytes and what does not, the section's header and
// data, and the stub layouts it refuses with their reasons.
#include "maker/program_image/stub_writer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "image/image_checksum.h"
#include "image/payload_section.h"
#include "image/pe_image.h"
#include "port/little_endian.h"
#include "support/forged_stub.h"

namespace {

using namespace testing_support;
using port::le32At;

// The span only borrows the string's bytes, so the string must outlive it. A temporary such as
// spanOf(forgedStub()) lasts just to the end of the full expression, which is long enough for one
// call.
std::span<const std::uint8_t> spanOf(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

TEST(PayloadSection, AppendsTheSegmentAsTheLastReadOnlySectionAndChangesOnlyHeaderFields) {
  const std::string stub = forgedStub();
  const std::string segment(0x345, 'S');  // not a multiple of the file alignment
  std::string image, reason;
  ASSERT_TRUE(maker::appendPayloadSection(spanOf(stub), spanOf(segment), &image, &reason)) << reason;

  image::PeHeaders headers;
  ASSERT_TRUE(image::readPeHeaders(spanOf(image), &headers, &reason)) << reason;
  // The forged stub has two sections, so the added one is the third and its header takes slot 2 of
  // the section table.
  ASSERT_EQ(3u, headers.sections.size());
  const image::SectionHeader* section = image::payloadSectionOf(headers);
  ASSERT_NE(nullptr, section);
  // The virtual size keeps the true length, 0x345, while the size in the file is rounded up to
  // 0x400. The 0xBB bytes between them are padding and must be zero.
  EXPECT_EQ(0x345u, section->virtualSize);
  EXPECT_EQ(0x3000u, section->virtualAddress);  // the next aligned address after .rdata
  EXPECT_EQ(kStubSize, section->pointerToRawData);
  EXPECT_EQ(0x400u, section->sizeOfRawData);
  EXPECT_EQ(0x40000040u, section->characteristics);  // initialised data, read, no write
  // The section starts at 0x3000 and holds 0x345 bytes; its end, 0x3345, rounded up to the next
  // 0x1000 gives 0x4000.
  EXPECT_EQ(0x4000u, headers.sizeOfImage);
  EXPECT_EQ(kStubSize + 0x400u, image.size()) << "the file ends with the section";
  EXPECT_EQ(segment, image.substr(kStubSize, segment.size()));
  EXPECT_EQ(std::string(0x400 - 0x345, '\0'), image.substr(kStubSize + segment.size()));
  EXPECT_EQ(0x600u, le32At(spanOf(image).data() + kStubOptional + 8)) << "initialised data";
  // The sum covers the finished image, so it has to be stored after every other change. The
  // field's own offset is passed because a PE checksum counts its own field as zero.
  EXPECT_EQ(image::imageChecksum(spanOf(image), headers.checkSumOffset()), headers.checkSum);
  EXPECT_NE(0u, headers.checkSum);

  // Every other byte of the stub is as it was.
  std::set<std::uint32_t> changed;
  for (std::uint32_t i = 0; i < kStubSize; ++i) {
    if (stub[i] != image[i]) changed.insert(i);
  }
  // A section header is 40 bytes, so the third one begins 80 bytes into the table.
  const std::uint32_t newHeader = kStubSectionTable + 2 * 40;
  for (std::uint32_t i : changed) {
    // The count follows the four signature bytes and the two machine bytes. Going from 2 to 3
    // changes only its low byte, so one offset is enough here.
    const bool allowed = i == kStubPeOffset + 4 + 2 ||                          // section count
                         (i >= kStubOptional + 8 && i < kStubOptional + 12) ||   // initialised data
                         (i >= kStubOptional + 56 && i < kStubOptional + 60) ||  // size of image
                         (i >= kStubOptional + 64 && i < kStubOptional + 68) ||  // checksum
                         (i >= newHeader && i < newHeader + 40);
    EXPECT_TRUE(allowed) << "byte " << i << " of the stub changed";
  }
}

TEST(PayloadSection, RefusesStubsItCannotExtendWithTheReason) {
  const std::string segment = "segment";
  std::string carrying, reason;
  // The writer's own output becomes the stub of a later case: a program that already has its
  // payload must not get a second one.
  ASSERT_TRUE(maker::appendPayloadSection(spanOf(forgedStub()), spanOf(segment), &carrying, &reason));
  struct Case {
    const char* label;
    std::string stub;
    const char* reasonHolds;
  };
  // Each edit works on a fresh forged stub, so a case differs from a good stub in its one fault
  // and edits never add up.
  auto edited = [](void (*edit)(std::string*)) {
    std::string stub = forgedStub();
    edit(&stub);
    return stub;
  };
  // The offsets are those of a PE32 header. The data directories start 96 bytes into the optional
  // header at 8 bytes each, so 96 + 32 is entry 4, the certificate table of a signed file. The two
  // "no room" cases differ: in one a stray byte occupies the free slot, in the other the header
  // size ends where that slot would begin.
  const Case cases[] = {
      {"not a program", "just some text, long enough to be read as a header; " + std::string(64, ' '),
       "MZ header"},
      {"cut short", forgedStub().substr(0, 100), "optional header"},
      {"no PE header", forgedStub().substr(0, 64), "PE header"},
      {"a 64-bit image", edited([](std::string* s) { putLe(s, kStubOptional, 0x020B, 2); }), "PE32"},
      {"already carries a product", carrying, "already carries"},
      {"signed", edited([](std::string* s) { putLe(s, kStubOptional + 96 + 32, 0x600, 4); }), "signed"},
      {"data after the last section", forgedStub() + "overlay", "after its last section"},
      {"a symbol table", edited([](std::string* s) { putLe(s, kStubPeOffset + 4 + 8, 0x500, 4); }),
       "symbol table"},
      {"no room for a section header",
       edited([](std::string* s) { (*s)[kStubSectionTable + 2 * 40 + 3] = 'x'; }), "no room"},
      {"headers end at the table",
       edited([](std::string* s) { putLe(s, kStubOptional + 60, kStubSectionTable + 2 * 40, 4); }),
       "no room"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string image;
    // Cleared so that the text of the previous case cannot satisfy the search below.
    reason.clear();
    EXPECT_FALSE(maker::stubCanCarryPayload(spanOf(c.stub), &reason));
    EXPECT_NE(std::string::npos, reason.find(c.reasonHolds)) << reason;
    // The check alone is not enough: the append has to refuse the same stub when it is called
    // directly.
    EXPECT_FALSE(maker::appendPayloadSection(spanOf(c.stub), spanOf(segment), &image, &reason));
  }
}

}  // namespace
