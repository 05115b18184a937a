// The constants segment as setupkit build makes it: every stored constant
// in order, back to back, the archive as a byte block, the double last; the
// parser's view of it; and the parser's refusals of segments that do not add up.
#include "segment/constants_segment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "maker/files/file_bytes.h"
#include "maker/program_image/segment_builder.h"
#include "platform/write_file.h"
#include "support/product_archive_file.h"
#include "support/scratch_dir.h"

namespace {

// The stored texts as code page 936 bytes, each with its NUL.
const std::vector<std::string> kStoredTexts = {
    std::string("\xC7\xEB\xD1\xA1\xD4\xF1\xB0\xB2\xD7\xB0\xCE\xBB\xD6\xC3", 15),  // "请选择安装位置"
    std::string("", 1),
    std::string("D:\\Brisolan", 12),
    std::string("C:\\Program Files (x86)", 23),
    std::string("C:\\Program Files (x86)\\Brisolan", 32),
    std::string("\\Brisolan.lnk", 14),
    std::string("\\Bin\\Kelvoro.exe", 17),
    std::string("\\", 2),
    std::string("Brisolan", 9),
    std::string("\\Setup.zip", 11),
};

// Borrows the string's buffer, so the string must outlive the pointer and stay unchanged while it
// is used.
const std::uint8_t* bytesOf(const std::string& text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

// Walks one cursor through the built bytes and moves it by exactly the size of each item. A single
// padding byte anywhere would shift what follows and fail the next comparison or the final length
// check.
TEST(ConstantsSegment, BuiltSegmentHoldsEveryConstantInOrderWithoutPadding) {
  std::string archive, built, error;
  ASSERT_TRUE(maker::readFileBytes(testing_support::productArchivePath(), &archive, &error))
      << error;
  ASSERT_TRUE(maker::buildConstantsSegment({bytesOf(archive), archive.size()}, &built, &error));
  const segment::SegmentExtent segment{bytesOf(built), static_cast<std::uint32_t>(built.size())};
  const auto* at = segment.start;
  // Each size includes the closing NUL, so the terminators are compared as well. The first
  // mismatch stops the test, since later positions would mean nothing.
  for (const std::string& text : kStoredTexts) {
    ASSERT_EQ(0, std::memcmp(at, text.data(), text.size())) << "text " << text.c_str();
    at += text.size();
  }
  // The block's head is two 32-bit numbers, low byte first: the dimension count 1, then the
  // archive's size. A size of 0x00012345 would be stored as 45 23 01 00.
  const std::uint8_t head[8] = {1, 0, 0, 0,
                                static_cast<std::uint8_t>(archive.size()),
                                static_cast<std::uint8_t>(archive.size() >> 8),
                                static_cast<std::uint8_t>(archive.size() >> 16),
                                static_cast<std::uint8_t>(archive.size() >> 24)};
  EXPECT_EQ(0, std::memcmp(at, head, 8));
  EXPECT_EQ(0, std::memcmp(at + 8, archive.data(), archive.size())) << "archive bytes differ";
  at += 8 + archive.size();
  // 5.0 as an IEEE double is 0x4014000000000000, which puts 0x14 and 0x40 last in little-endian
  // order.
  const std::uint8_t fiveAsDouble[8] = {0, 0, 0, 0, 0, 0, 0x14, 0x40};
  EXPECT_EQ(0, std::memcmp(at, fiveAsDouble, 8));
  EXPECT_EQ(segment.start + segment.length, at + 8) << "the double must be the last item";
}

TEST(ConstantsSegment, NamedViewPointsIntoTheSegment) {
  // Seventeen bytes that merely begin like a zip are enough here: the test expects the builder and
  // the parser to carry them without reading them as an archive.
  std::string archive = "PK\x03\x04 and the rest";
  std::string segment, error;
  ASSERT_TRUE(maker::buildConstantsSegment({bytesOf(archive), archive.size()}, &segment, &error));
  // The local string named segment does not get in the way, because a name before :: is looked up
  // only among namespaces, types and templates.
  segment::SetupConstants constants{};
  ASSERT_TRUE(segment::parseConstantsSegment(bytesOf(segment),
                                             static_cast<std::uint32_t>(segment.size()), &constants));
  // Compares addresses, not characters: the first text must be the start of the segment itself
  // rather than a copy. The view is therefore usable only while the segment's buffer lives.
  EXPECT_EQ(segment.data(), constants.folderDialogTitle);
  EXPECT_STREQ(kStoredTexts[0].c_str(), constants.folderDialogTitle);
  EXPECT_STREQ("", constants.emptyText);
  EXPECT_STREQ("D:\\Brisolan", constants.preferredDirectory);
  EXPECT_STREQ("C:\\Program Files (x86)", constants.fallbackParent);
  EXPECT_STREQ("C:\\Program Files (x86)\\Brisolan", constants.fallbackDirectory);
  EXPECT_STREQ("\\Brisolan.lnk", constants.shortcutFileSuffix);
  EXPECT_STREQ("\\Bin\\Kelvoro.exe", constants.programSuffix);
  EXPECT_STREQ("\\", constants.separator);
  EXPECT_STREQ("Brisolan", constants.shortcutDescription);
  EXPECT_STREQ("\\Setup.zip", constants.archiveFileSuffix);
  // payloadArchive points at the block's head and archive.bytes at the data 8 bytes later; code
  // that takes a whole block needs the first, code that reads the archive the second.
  EXPECT_EQ(constants.payloadArchive, constants.archive.head);
  EXPECT_EQ(constants.payloadArchive + 8, constants.archive.bytes);
  EXPECT_EQ(static_cast<std::int32_t>(archive.size()), constants.archive.count);
  EXPECT_EQ(0, std::memcmp(constants.archive.bytes, archive.data(), archive.size()));
  EXPECT_EQ(5.0, constants.progressStep);
}

// Hands over the block with its head, yet expects a file equal to the product archive, so the 8
// head bytes must not reach the disk.
TEST(ConstantsSegment, WritingPayloadArchiveGivesTheArchiveByteForByte) {
  testing_support::ScratchDir dir;
  const std::string target = dir.child("Setup.zip");
  ASSERT_TRUE(platform::writeToFile(target.c_str(), {segment::setupConstants().payloadArchive}));
  std::string written, archive, error;
  ASSERT_TRUE(maker::readFileBytes(target, &written, &error)) << error;
  ASSERT_TRUE(maker::readFileBytes(testing_support::productArchivePath(), &archive, &error))
      << error;
  EXPECT_EQ(archive.size(), written.size());
  // Compared inside EXPECT_TRUE so that a failure prints the message and not both archives.
  EXPECT_TRUE(archive == written) << "the written archive differs from the carried one";
  // Guards the subtraction below, which would wrap around for a shorter file. A zip's end record
  // is 22 bytes when it has no comment, so its signature must stand exactly there.
  ASSERT_GT(written.size(), 22u);
  EXPECT_EQ(0, written.compare(written.size() - 22, 4, "PK\x05\x06")) << "end record last";
}

// A segment of ten texts "a".."j", a byte block of `count` announced bytes
// holding `bytes`, and a double.
std::string forgedSegment(std::uint32_t dimensions, std::uint32_t count, const std::string& bytes) {
  std::string segment;
  // Adds the NUL as a character; as a string literal "\0" it would count as empty and add nothing.
  for (char c = 'a'; c <= 'j'; ++c) segment += std::string(1, c) + '\0';
  for (std::uint32_t value : {dimensions, count}) {
    for (int shift = 0; shift < 32; shift += 8) segment += static_cast<char>(value >> shift);
  }
  segment += bytes;
  // The explicit length is needed because the literal starts with NUL bytes.
  segment += std::string("\0\0\0\0\0\0\x14\x40", 8);
  return segment;
}

TEST(ConstantsSegment, ParserRefusesSegmentsThatDoNotAddUp) {
  struct Case {
    const char* label;
    std::string segment;
    bool parses;
  };
  // The double must fill exactly what the block leaves. With "abc", a count of 3 leaves 8 bytes
  // and parses; 4 takes one byte of the double and leaves 7; 2 leaves 9. 0x80000000 is negative
  // when read as a signed 32-bit count. The last case holds one terminated text and a second that
  // reaches the end without a NUL.
  const Case cases[] = {
      {"well formed", forgedSegment(1, 3, "abc"), true},
      {"empty byte block", forgedSegment(1, 0, ""), true},
      {"dimension count 2", forgedSegment(2, 3, "abc"), false},
      {"count beyond the segment", forgedSegment(1, 4, "abc"), false},
      {"bytes left over", forgedSegment(1, 2, "abc"), false},
      {"negative count", forgedSegment(1, 0x80000000u, "abc"), false},
      {"texts run off the end", std::string("abc\0def", 7), false},
  };
  for (const Case& c : cases) {
    segment::SetupConstants constants{};
    const bool parsed = segment::parseConstantsSegment(
        reinterpret_cast<const std::uint8_t*>(c.segment.data()),
        static_cast<std::uint32_t>(c.segment.size()), &constants);
    EXPECT_EQ(c.parses, parsed) << c.label;
    // The tenth text and the double are checked because they lie on both sides of the byte block,
    // so both are right only if the parser stepped over it correctly, including when it is empty.
    // Nothing is asked of the constants after a refusal.
    if (parsed) {
      EXPECT_STREQ("j", constants.archiveFileSuffix) << c.label;
      EXPECT_EQ(5.0, constants.progressStep) << c.label;
    }
  }
}

}  // namespace
