// The languages record after the window look, before the options record:
// written, read back, and refused when it does not add up.
#include "segment/payload_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/product_file/product_payload.h"
#include "port/little_endian.h"
#include "support/stand_in_segment.h"

namespace {

using testing_support::bytesOf;

// The segment and the default product's look, before the records under test.
std::string head() {
  return testing_support::standInSegment() + maker::windowLookRecord(maker::defaultProductFile());
}

bool parses(const std::string& bytes, segment::PayloadSection* payload) {
  return segment::parsePayloadSection(bytesOf(bytes), static_cast<std::uint32_t>(bytes.size()), payload);
}

const segment::LanguageTexts kEnglish = {"en", "  Atlas", "Atlas 2", "", "Visit:", "Home", "Help", "Atlas Setup"};
const segment::LanguageTexts kChinese = {"zh-CN", "  阿特拉斯", "提示", "选择", "访问：", "主页", "帮助", ""};

TEST(LanguagesRecord, ReadsBackBeforeTheOptionsRecordOrAlone) {
  const std::string languages = segment::languageSetRecord(std::vector{kEnglish, kChinese});
  const std::string options = segment::setupOptionsRecord({true, segment::InstallScope::kMachine});
  for (const std::string& records : {languages, languages + options}) {
    const std::string section = head() + records;  // what the payload points into
    segment::PayloadSection payload;
    ASSERT_TRUE(parses(section, &payload));
    EXPECT_TRUE(payload.hasLook);
    EXPECT_EQ(payload.options.unattended, records.size() > languages.size());
    ASSERT_TRUE(payload.hasLanguages);
    ASSERT_EQ(payload.languages.count, 2u);
    const segment::LanguageTexts& en = payload.languages.languages[0];
    const segment::LanguageTexts& zh = payload.languages.languages[1];
    for (const auto& [read, written] : {std::pair{en, kEnglish}, std::pair{zh, kChinese}}) {
      EXPECT_STREQ(read.tag, written.tag);
      EXPECT_STREQ(read.title, written.title);
      EXPECT_STREQ(read.hint, written.hint);
      EXPECT_STREQ(read.folderDialogTitle, written.folderDialogTitle);
      EXPECT_STREQ(read.promoLabel, written.promoLabel);
      EXPECT_STREQ(read.link1Text, written.link1Text);
      EXPECT_STREQ(read.link2Text, written.link2Text);
      EXPECT_STREQ(read.windowTitle, written.windowTitle);
    }
  }
  const std::string plain = head() + options;
  segment::PayloadSection payload;
  ASSERT_TRUE(parses(plain, &payload));
  EXPECT_FALSE(payload.hasLanguages);
  EXPECT_TRUE(payload.options.unattended);
}

TEST(LanguagesRecord, RefusesRecordsThatDoNotAddUp) {
  const std::string good = segment::languageSetRecord(std::vector{kEnglish});
  const std::string body = good.substr(segment::kRecordHeadSize);
  // The record with another body, its length set to fit it.
  auto withBody = [&](const std::string& other) {
    std::string record = segment::languageSetRecord(std::vector{kEnglish}).substr(0, 8);
    port::appendLe32(&record, static_cast<std::uint32_t>(other.size()));
    return record + other;
  };
  std::string longer = good;
  longer[8] = static_cast<char>(body.size() + 1);  // the length one past the end
  const segment::LanguageTexts noTag = {"", "A", "", "", "", "", "", ""};
  const segment::LanguageTexts spaced = {"e n", "A", "", "", "", "", "", ""};
  struct Case {
    const char* label;
    std::string records;
  } cases[] = {
      {"a length past the end", longer},
      {"the languages twice", good + good},
      {"the languages after the options", segment::setupOptionsRecord({true, {}}) + good},
      {"a head cut short", good.substr(0, 10)},
      {"no language", withBody(std::string(1, '\0'))},
      {"more languages than there are", withBody(std::string(1, '\2') + body.substr(1))},
      {"nine languages", withBody(std::string(1, '\11') + body.substr(1))},
      {"an empty tag", segment::languageSetRecord(std::vector{noTag})},
      {"a tag with a space", segment::languageSetRecord(std::vector{spaced})},
      {"a byte after the texts", withBody(body + "x")},
      {"a text running off the end", withBody(body.substr(0, body.size() - 1))},
  };
  for (const Case& c : cases) {
    segment::PayloadSection payload;
    EXPECT_FALSE(parses(head() + c.records, &payload)) << c.label;
  }
  segment::PayloadSection payload;
  EXPECT_TRUE(parses(head() + withBody(body), &payload)) << "the unbroken record";
}

}  // namespace
