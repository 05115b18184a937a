// The run's language: the user's own, else one of the same primary
// language, else the product's first; what that choice gives the window and
// the messages; and the word sets themselves.
#include "app/languages/language_choice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/languages/chosen_language.h"
#include "app/languages/run_language.h"
#include "segment/language_set.h"

namespace app::languages {
namespace {

constexpr std::uint16_t kEnglishUs = 0x0409, kEnglishUk = 0x0809, kChinese = 0x0804,
                        kChineseTaiwan = 0x0404, kJapanese = 0x0411;

TEST(LanguageChoice, SameLanguageElseSamePrimaryElseTheFirst) {
  const std::vector<const char*> englishFirst = {"en", "zh-CN"};
  const std::vector<const char*> chineseFirst = {"zh-CN", "en"};
  const std::vector<const char*> chineseOnly = {"zh-CN"};
  struct Case {
    std::uint16_t user;
    const std::vector<const char*>* tags;
    std::size_t expected;
  } cases[] = {
      {kEnglishUs, &englishFirst, 0},   {kChinese, &englishFirst, 1},
      {kChineseTaiwan, &englishFirst, 1},  // the same primary language
      {kJapanese, &englishFirst, 0},    {kEnglishUk, &chineseFirst, 1},
      {kJapanese, &chineseFirst, 0},    {kEnglishUs, &chineseOnly, 0},
      {0, &chineseFirst, 0},  // no language at all: the first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseLanguage(c.user, *c.tags), c.expected) << std::hex << c.user << " " << (*c.tags)[0];
  }
}

TEST(LanguageChoice, EveryWordSetHasItsLanguageAndEveryWord) {
  ASSERT_STREQ(kWordSets[0].tag, "zh-CN") << "the setup's own language first";
  for (const Words& words : kWordSets) {
    SCOPED_TRACE(words.tag);
    EXPECT_NE(languageIdOf(words.tag), 0);
    EXPECT_EQ(wordsOf(words.tag), &words);
    const auto* texts = reinterpret_cast<const char* const*>(&words);
    for (std::size_t i = 0; i < sizeof(Words) / sizeof(const char*); ++i) {
      EXPECT_GT(std::strlen(texts[i]), 0u) << "word " << i;
    }
  }
  EXPECT_EQ(std::size(segment::kKnownLanguages), std::size(kWordSets)) << "a word set per known language";
  EXPECT_STREQ(wordsOf("en")->installCaption, "Install");
  EXPECT_EQ(wordsOf("fr"), nullptr);
  EXPECT_EQ(languageIdOf("en-US"), 0) << "only the tags of the word sets";
}

segment::PayloadSection englishAndChinese() {
  segment::PayloadSection payload;
  payload.hasLook = true;
  payload.look = {"  Atlas", "Atlas 2", "Visit:", "Home", "https://atlas.example/", "Help", "", true, {}};
  payload.hasLanguages = true;
  payload.languages.count = 2;
  payload.languages.languages[0] = {"en", "  Atlas", "Atlas 2", "", "Visit:", "Home", "Help", "Atlas Setup"};
  payload.languages.languages[1] = {"zh-CN", "  阿特拉斯", "提示", "选择位置", "访问：", "主页", "帮助", ""};
  return payload;
}

TEST(RunLanguage, TheChosenLanguagesTextsAndWords) {
  const RunLanguage english = languageForRun(englishAndChinese(), kJapanese);
  EXPECT_STREQ(english.chosen.words->tag, "en");
  EXPECT_STREQ(english.chosen.folderDialogTitle, "") << "the words' own prompt";
  EXPECT_STREQ(english.windowTitle, "Atlas Setup");
  EXPECT_STREQ(english.look.title, "  Atlas");

  const RunLanguage chinese = languageForRun(englishAndChinese(), kChineseTaiwan);
  EXPECT_STREQ(chinese.chosen.words->tag, "zh-CN");
  EXPECT_STREQ(chinese.chosen.folderDialogTitle, "选择位置");
  EXPECT_STREQ(chinese.windowTitle, "");
  EXPECT_TRUE(chinese.hasLook);
  EXPECT_STREQ(chinese.look.title, "  阿特拉斯");
  EXPECT_STREQ(chinese.look.hint, "提示");
  EXPECT_STREQ(chinese.look.promoLabel, "访问：");
  EXPECT_STREQ(chinese.look.link1Text, "主页");
  EXPECT_STREQ(chinese.look.link1Url, "https://atlas.example/") << "the addresses are shared";
  EXPECT_STREQ(chinese.look.link2Text, "帮助");

  segment::PayloadSection plain;  // no product file: the setup's own language
  const RunLanguage own = languageForRun(plain, kEnglishUs);
  EXPECT_STREQ(own.chosen.words->tag, "zh-CN");
  EXPECT_EQ(own.chosen.folderDialogTitle, nullptr) << "the segment's prompt";
  EXPECT_FALSE(own.hasLook);
}

// The test constants name the product "Brisolan".
TEST(ChosenLanguage, MessageTitlesAndPromptFollowTheChoice) {
  EXPECT_EQ(messageTitle(), "Brisolan \xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2");  // 安装程序, code page 936
  useLanguage({wordsOf("en"), ""});
  EXPECT_EQ(messageTitle(), "Brisolan Setup");
  EXPECT_STREQ(folderDialogTitle(), "Choose the install folder");
  useLanguage({wordsOf("en"), "Where to?"});
  EXPECT_STREQ(folderDialogTitle(), "Where to?");
  useLanguage({&kWordSets[0], nullptr});
  EXPECT_STREQ(folderDialogTitle(), segment::setupConstants().folderDialogTitle);
}

}  // namespace
}  // namespace app::languages
