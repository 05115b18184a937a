// The uninstaller made from a setup program is the program the maker's
// stub writer makes from the same stub with the product left out and the
// removal role added: its headers, size and checksum included.
#include "platform/uninstaller_image.h"

#include <gtest/gtest.h>

#include <string>

#include "image/pe_image.h"
#include "maker/product_file/product_payload.h"
#include "maker/program_image/segment_builder.h"
#include "maker/program_image/stub_writer.h"
#include "segment/setup_options.h"
#include "support/forged_stub.h"

namespace {

// Builds whole setup programs in memory, makes uninstallers from them and compares these byte for
// byte with a program built directly for removal. setupProgram packs an archive into a segment and
// appends it to a forged stub; uninstallerOf reads the headers back and cuts the image in two for
// uninstallerImage. spanOf only borrows the bytes of its string, so the string must outlive the
// span; a temporary lasts just to the end of the full expression.
std::span<const std::uint8_t> spanOf(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// `after` follows the segment directly within the same payload section, which is where the look
// and options records go. The checks are EXPECT because ASSERT cannot be used in a function that
// returns a value; after a failed step the test goes on with whatever image there is.
std::string setupProgram(const std::string& archive, const std::string& after) {
  std::string segment, image, reason;
  EXPECT_TRUE(maker::buildConstantsSegment(spanOf(archive), &segment, &reason)) << reason;
  EXPECT_TRUE(maker::appendPayloadSection(spanOf(testing_support::forgedStub()), spanOf(segment + after),
                                          &image, &reason))
      << reason;
  return image;
}

// The uninstaller made from the setup program `setup`, split where its
// headers say its payload section begins.
bool uninstallerOf(const std::string& setup, std::string* uninstaller, std::string* reason) {
  image::PeHeaders headers;
  const bool read = image::readPeHeaders(spanOf(setup), &headers, reason);
  EXPECT_TRUE(read) << *reason;
  if (!read) return false;
  // The payload counts as the last section, and back() needs at least one section to exist.
  const image::SectionHeader& payload = headers.sections.back();
  // The second piece is measured by virtualSize, the length of the content itself; the raw size in
  // a PE file is rounded up to the file alignment and would bring padding along.
  return platform::uninstallerImage(spanOf(setup).first(payload.pointerToRawData),
                                    spanOf(setup).subspan(payload.pointerToRawData, payload.virtualSize),
                                    uninstaller, reason);
}

TEST(UninstallerImage, IsTheSetupWithoutItsProductInTheRemovalRole) {
  maker::ProductFile product = maker::defaultProductFile();
  product.title = "  Atlas";
  const std::string look = maker::windowLookRecord(product);
  segment::SetupOptions atlas;
  atlas.uninstall = true;
  atlas.id = "Atlas";
  const std::string options = segment::setupOptionsRecord(atlas);
  // 100,000 bytes is far more than the stub and records need, so the size check further down can
  // tell whether the product was left out.
  const std::string product_archive(100'000, 'P');
  const std::string setup = setupProgram(product_archive, look + options);

  std::string reason;
  std::string uninstaller;
  ASSERT_TRUE(uninstallerOf(setup, &uninstaller, &reason)) << reason;
  // Only the removal flag differs; id and uninstall are carried over, and the look record is the
  // same in both programs.
  segment::SetupOptions removing = atlas;
  removing.removal = true;
  const std::string expected = setupProgram("", look + segment::setupOptionsRecord(removing));
  // Compared with == inside EXPECT_TRUE so that a failure prints two sizes instead of two binary
  // images.
  EXPECT_TRUE(uninstaller == expected) << "sizes " << uninstaller.size() << " and " << expected.size();
  EXPECT_LT(uninstaller.size(), product_archive.size()) << "the product is left out";

  // An uninstaller made again from an uninstaller keeps one role.
  std::string second;
  // The input already has an empty archive and the removal flag set, so the result must equal its
  // input: nothing is added a second time.
  ASSERT_TRUE(uninstallerOf(uninstaller, &second, &reason)) << reason;
  EXPECT_TRUE(second == expected);
}

TEST(UninstallerImage, RefusesAProgramWhosePayloadIsNotLastOrDoesNotParse) {
  const std::string setup = setupProgram("PK", maker::windowLookRecord(maker::defaultProductFile()));
  image::PeHeaders headers;
  std::string reason, uninstaller;
  ASSERT_TRUE(image::readPeHeaders(spanOf(setup), &headers, &reason));
  const image::SectionHeader& payload = headers.sections.back();
  const std::span<const std::uint8_t> whole = spanOf(setup);
  // The first piece ends one byte before the place the headers give for the payload, so the two no
  // longer fit together. The payload itself is complete.
  EXPECT_FALSE(platform::uninstallerImage(whole.first(payload.pointerToRawData - 1),
                                          whole.subspan(payload.pointerToRawData, payload.virtualSize),
                                          &uninstaller, &reason));
  // Now the first piece is right and the payload lacks its last byte.
  EXPECT_FALSE(platform::uninstallerImage(whole.first(payload.pointerToRawData),
                                          whole.subspan(payload.pointerToRawData, payload.virtualSize - 1),
                                          &uninstaller, &reason));
  EXPECT_FALSE(reason.empty());
  // The split is correct here; what is absent is the records behind the archive.
  EXPECT_FALSE(uninstallerOf(setupProgram("PK", ""), &uninstaller, &reason))
      << "a program built without a product file has no uninstaller";
}

}  // namespace
