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

std::span<const std::uint8_t> spanOf(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::string setupProgram(const std::string& archive, const std::string& after) {
  std::string segment, image, reason;
  EXPECT_TRUE(maker::buildConstantsSegment(spanOf(archive), &segment, &reason)) << reason;
  EXPECT_TRUE(maker::appendPayloadSection(spanOf(testing_support::forgedStub()), spanOf(segment + after),
                                          &image, &reason))
      << reason;
  return image;
}

TEST(UninstallerImage, IsTheSetupWithoutItsProductInTheRemovalRole) {
  maker::ProductFile product = maker::defaultProductFile();
  product.title = "  Atlas";
  const std::string look = maker::windowLookRecord(product);
  segment::SetupOptions atlas;
  atlas.uninstall = true;
  atlas.id = "Atlas";
  const std::string options = segment::setupOptionsRecord(atlas);
  const std::string product_archive(100'000, 'P');
  const std::string setup = setupProgram(product_archive, look + options);

  image::PeHeaders headers;
  std::string reason;
  ASSERT_TRUE(image::readPeHeaders(spanOf(setup), &headers, &reason)) << reason;
  const image::SectionHeader& payload = headers.sections.back();
  const std::span<const std::uint8_t> whole = spanOf(setup);
  std::string uninstaller;
  ASSERT_TRUE(platform::uninstallerImage(whole.first(payload.pointerToRawData),
                                         whole.subspan(payload.pointerToRawData, payload.virtualSize),
                                         &uninstaller, &reason))
      << reason;
  segment::SetupOptions removing = atlas;
  removing.removal = true;
  const std::string expected = setupProgram("", look + segment::setupOptionsRecord(removing));
  EXPECT_TRUE(uninstaller == expected) << "sizes " << uninstaller.size() << " and " << expected.size();
  EXPECT_LT(uninstaller.size(), product_archive.size()) << "the product is left out";

  // An uninstaller made again from an uninstaller keeps one role.
  ASSERT_TRUE(image::readPeHeaders(spanOf(uninstaller), &headers, &reason));
  const image::SectionHeader& again = headers.sections.back();
  std::string second;
  ASSERT_TRUE(platform::uninstallerImage(spanOf(uninstaller).first(again.pointerToRawData),
                                         spanOf(uninstaller).subspan(again.pointerToRawData, again.virtualSize),
                                         &second, &reason));
  EXPECT_TRUE(second == expected);
}

TEST(UninstallerImage, RefusesAProgramWhosePayloadIsNotLastOrDoesNotParse) {
  const std::string setup = setupProgram("PK", maker::windowLookRecord(maker::defaultProductFile()));
  image::PeHeaders headers;
  std::string reason, uninstaller;
  ASSERT_TRUE(image::readPeHeaders(spanOf(setup), &headers, &reason));
  const image::SectionHeader& payload = headers.sections.back();
  const std::span<const std::uint8_t> whole = spanOf(setup);
  EXPECT_FALSE(platform::uninstallerImage(whole.first(payload.pointerToRawData - 1),
                                          whole.subspan(payload.pointerToRawData, payload.virtualSize),
                                          &uninstaller, &reason));
  EXPECT_FALSE(platform::uninstallerImage(whole.first(payload.pointerToRawData),
                                          whole.subspan(payload.pointerToRawData, payload.virtualSize - 1),
                                          &uninstaller, &reason));
  EXPECT_FALSE(reason.empty());
  const std::string withoutLook = setupProgram("PK", "");
  ASSERT_TRUE(image::readPeHeaders(spanOf(withoutLook), &headers, &reason));
  const image::SectionHeader& bare = headers.sections.back();
  EXPECT_FALSE(platform::uninstallerImage(spanOf(withoutLook).first(bare.pointerToRawData),
                                          spanOf(withoutLook).subspan(bare.pointerToRawData, bare.virtualSize),
                                          &uninstaller, &reason))
      << "a program built without a product file has no uninstaller";
}

}  // namespace
