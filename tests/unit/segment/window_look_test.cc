// The window look record as setupkit build --product writes it, read back
// after the constants segment; the records the parser refuses.
#include "segment/window_look.h"

#include <gtest/gtest.h>

#include <string>

#include "maker/product_file/product_payload.h"
#include "maker/program_image/segment_builder.h"
#include "segment/payload_records.h"

namespace {

// Lends the string's own bytes without copying, so the string has to outlive the use. Callers pass
// size() alongside, which keeps embedded NUL bytes in the count.
const std::uint8_t* bytesOf(const std::string& text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

maker::ProductFile atlas() {
  // Starts from the defaults, so whatever is not set here, such as the second link, reads back as
  // its default; the test relies on that link's URL being empty.
  maker::ProductFile product = maker::defaultProductFile();
  // The leading spaces must survive the round trip, which shows that titles are not trimmed.
  product.title = "  Atlas";
  product.link1 = {"Home", "https://atlas.example/"};
  product.promoShown = false;
  product.logo = std::string("\x89PNG logo", 9);
  return product;
}

TEST(WindowLook, FollowsTheSegmentInThePayloadSectionAndReadsBack) {
  const std::string archive = "PK not really an archive";
  std::string section, reason;
  ASSERT_TRUE(maker::buildConstantsSegment({bytesOf(archive), archive.size()}, &section, &reason));
  const std::string segmentOnly = section;
  section += maker::windowLookRecord(atlas());

  segment::PayloadSection payload;
  ASSERT_TRUE(segment::parsePayloadSection(bytesOf(segmentOnly), static_cast<std::uint32_t>(segmentOnly.size()),
                                           &payload));
  EXPECT_FALSE(payload.hasLook) << "a segment alone carries no look";
  ASSERT_TRUE(segment::parsePayloadSection(bytesOf(section), static_cast<std::uint32_t>(section.size()),
                                           &payload));
  ASSERT_TRUE(payload.hasLook);
  EXPECT_FALSE(payload.hasLanguages);
  const segment::SetupConstants& constants = payload.constants;
  const segment::WindowLook& look = payload.look;
  EXPECT_EQ(constants.archive.count, static_cast<std::int32_t>(archive.size()));
  EXPECT_EQ(constants.progressStep, 5.0);
  EXPECT_STREQ(look.title, "  Atlas");
  EXPECT_STREQ(look.link1Text, "Home");
  EXPECT_STREQ(look.link1Url, "https://atlas.example/");
  EXPECT_STREQ(look.link2Url, "");
  EXPECT_FALSE(look.promoShown);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(look.logo.bytes), static_cast<std::size_t>(look.logo.count)),
            atlas().logo);
  segment::SetupConstants alone{};
  EXPECT_FALSE(segment::parseConstantsSegment(bytesOf(section), static_cast<std::uint32_t>(section.size()),
                                              &alone))
      << "the segment alone still has no bytes after its double";
}

TEST(WindowLook, RefusesRecordsThatDoNotAddUp) {
  const std::string good = maker::windowLookRecord(atlas());
  // Counted from the end: nine logo bytes, eight bytes before them, then the flag, which puts it
  // at size - 18.
  const std::size_t flag = good.size() - 8 - atlas().logo.size() - 1;
  struct Case {
    const char* label;
    std::string record;
  };
  std::string badTag = good, badFlag = good, negative = good, noNul = good.substr(0, 12);
  badTag[0] = 'w';
  badFlag[flag] = '\2';
  // This is the last byte before the logo. The count is little-endian, so 0xFF here sets its sign
  // bit.
  negative[flag + 8] = '\xFF';  // the element count's top byte
  // Each record differs from the good one in a single respect, so a refusal can be pinned on that
  // change.
  const Case cases[] = {
      {"another tag", badTag},
      {"a flag neither 0 nor 1", badFlag},
      {"a negative count", negative},
      {"a byte left over", good + '\0'},
      {"the logo cut short", good.substr(0, good.size() - 1)},
      {"a text running off the end", noNul},
      {"only the tag", good.substr(0, 8)},
  };
  for (const Case& c : cases) {
    segment::WindowLook look{};
    EXPECT_FALSE(segment::parseWindowLook(bytesOf(c.record), static_cast<std::uint32_t>(c.record.size()), &look))
        << c.label;
  }
  segment::WindowLook look{};
  // The unchanged record must still parse, or the refusals above would prove nothing.
  EXPECT_TRUE(segment::parseWindowLook(bytesOf(good), static_cast<std::uint32_t>(good.size()), &look));
}

}  // namespace
