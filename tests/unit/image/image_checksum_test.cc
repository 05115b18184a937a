// The image checksum: hand-worked sums (carries folded, an odd last byte,
// the CheckSum field skipped), the same sum whatever pieces the file comes
// in, and a program file checked against its recorded checksum.
#include "image/image_checksum.h"

#include <gtest/gtest.h>

#include <string>

#include "image/image_file_check.h"
#include "maker/files/file_bytes.h"
#include "maker/program_image/stub_writer.h"
#include "support/forged_stub.h"
#include "support/scratch_dir.h"

namespace {

// A view without a copy: the string must outlive the span. A temporary passed here lives until the
// end of the full expression, which is long enough for a call's argument.
std::span<const std::uint8_t> spanOf(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Words are little-endian, carries are folded into 16 bits, and the file's length is added last.
// Bytes 01 02 03 give 0x0201 + 0x0003 + 3 = 0x0207. FFFF + 0002 = 0x10001 folds to 0x0002, and the
// length makes it 6. Offset 100 lies past the end of these files, so nothing is skipped there.
TEST(ImageChecksum, HandWorkedSums) {
  struct Case {
    const char* label;
    std::string file;
    std::uint64_t checkSumOffset;
    std::uint32_t sum;
  } cases[] = {
      {"an odd last byte is a word of its own", std::string("\x01\x02\x03", 3), 100, 0x0201 + 0x03 + 3},
      {"a carry is folded back in", std::string("\xFF\xFF\x02\x00", 4), 100, 0x0002 + 4},
      {"the field counts as zeros", std::string("\x01\x00\xAA\xBB\xCC\xDD\x02\x00", 8), 2, 0x0003 + 8},
      {"an empty file", std::string(), 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.sum, image::imageChecksum(spanOf(c.file), c.checkSumOffset)) << c.label;
  }
}

TEST(ImageChecksum, PiecesOfAnySizeGiveTheWholeFilesSum) {
  std::string file(10007, '\0');
  // The second term keeps the pattern from repeating every 256 bytes.
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<char>(i * 131 + (i >> 7));
  // The field covers bytes 4001 to 4004: the high half of one word, a whole word, and the low half
  // of a third.
  const std::uint64_t field = 4001;  // an odd offset: the field straddles words
  const std::uint32_t whole = image::imageChecksum(spanOf(file), field);
  // Odd sizes split words between calls, so a half word has to be carried over. Pieces of 4003
  // also split the field, after byte 4002.
  for (std::size_t piece : {1u, 2u, 3u, 1000u, 4003u}) {
    image::ImageChecksum checksum(field);
    for (std::size_t at = 0; at < file.size(); at += piece) {
      // The last piece is cut to what is left: with 4003 it has 2001 bytes.
      checksum.add(spanOf(file).subspan(at, std::min(piece, file.size() - at)));
    }
    EXPECT_EQ(whole, checksum.finish()) << "pieces of " << piece;
  }
}

TEST(ImageFileCheck, MatchesDiffersOrRecordsNothing) {
  testing_support::ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  // Over 1 MiB, so the file is read in more than one piece.
  const std::string segment(3 << 20 | 5, 'p');
  std::string image, reason;
  ASSERT_TRUE(maker::appendPayloadSection(spanOf(testing_support::forgedStub()), spanOf(segment),
                                            &image, &reason));
  // The CheckSum field lies 64 bytes into the optional header of a Windows program file. As a
  // constant it can be used in the lambda below without a capture.
  const std::uint32_t checkSumAt = testing_support::kStubOptional + 64;
  struct Case {
    const char* label;
    void (*edit)(std::string*);
    image::ImageFileCheck check;
  } cases[] = {
      {"as built", [](std::string*) {}, image::ImageFileCheck::kMatches},
      {"one byte of the segment changed", [](std::string* s) { (*s)[s->size() / 2] ^= 1; },
       image::ImageFileCheck::kDiffers},
      {"cut short", [](std::string* s) { s->resize(s->size() - 512); }, image::ImageFileCheck::kDiffers},
      {"no checksum recorded",
       [](std::string* s) { testing_support::putLe(s, checkSumAt, 0, 4); (*s)[s->size() / 2] ^= 1; },
       image::ImageFileCheck::kNotRecorded},
      {"not a program", [](std::string* s) { (*s)[0] = 'X'; }, image::ImageFileCheck::kUnreadable},
  };
  for (const Case& c : cases) {
    // Each edit starts from the intact image, so the changes do not add up.
    std::string file = image;
    c.edit(&file);
    const std::string path = dir.child("setup.exe");
    std::string error;
    ASSERT_TRUE(maker::writeFileBytes(path, file, &error)) << error;
    EXPECT_EQ(c.check, image::checkImageFile(path.c_str())) << c.label;
  }
  // A file that does not exist gives the same answer as one that is not a program.
  EXPECT_EQ(image::ImageFileCheck::kUnreadable, image::checkImageFile(dir.child("none.exe").c_str()));
}

}  // namespace
