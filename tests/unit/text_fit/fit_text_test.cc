// The fit of a text into its place: one line at its size, else smaller, else
// two lines, else an ellipsis; no line wider than the place, no character
// parted; and the build's estimate over the setup's own texts and words.
#include "text_fit/fit_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/languages/word_sets.h"
#include "app/window_texts.h"
#include "text_fit/text_places.h"

namespace text_fit {
namespace {

// Every byte half an em wide (so a double-byte character one em), lines
// one em and 2 pixels high, 12 pixels unless asked.
class HalfEmMeasure final : public TextMeasure {
 public:
  std::int32_t defaultSize() const override { return 12; }
  std::int32_t width(std::string_view text, std::int32_t size) const override {
    return static_cast<std::int32_t>(text.size()) * size / 2;
  }
  std::int32_t lineHeight(std::int32_t size) const override { return size + 2; }
};

// 中 in code page 936.
const std::string kWide = "\xD6\xD0";

// True when `line` ends with a whole character (no lead byte without its trail).
bool wholeCharacters(const std::string& line) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    const auto byte = static_cast<unsigned char>(line[at]);
    if (byte >= 0x81 && byte <= 0xFE) {
      if (at + 1 >= line.size()) return false;
      ++at;
    }
  }
  return true;
}

TEST(FitText, OneLineElseSmallerElseTwoLinesElseAnEllipsis) {
  std::string chinese;
  for (int i = 0; i < 10; ++i) chinese += kWide;  // 10 em
  struct Case {
    const char* label;
    std::string text;
    FitBox box;
    std::int32_t size;
    std::vector<std::string> lines;
    bool shrunk, ellipsis;
  } cases[] = {
      {"fits as it is", "Install", {42, 24}, 12, {"Install"}, false, false},
      {"an empty text", "", {10, 24}, 12, {""}, false, false},
      {"a size of its own", "Install", {70, 50, 20}, 20, {"Install"}, false, false},
      {"one pixel smaller", "Install", {41, 24}, 11, {"Install"}, true, false},
      {"down to three quarters", "Install", {32, 24}, 9, {"Install"}, true, false},
      // 10 px: two 12 px lines fit in 24; at a space, the lines as even as can be.
      {"two lines at a space", "Install the product now", {80, 24}, 10,
       {"Install the", "product now"}, true, false},
      {"two lines between Chinese characters", chinese, {60, 24}, 10,
       {chinese.substr(0, 10), chinese.substr(10)}, true, false},
      {"a long word broken anywhere", "Supercalifragilistic", {50, 24}, 10,
       {"Supercalif", "ragilistic"}, true, false},
      {"two lines at full size where the place is tall", "Install the product now", {80, 30}, 12,
       {"Install the", "product now"}, false, false},
      {"one line only: the ellipsis", "Install the product now", {80, 20}, 9,
       {"Install the pro\xA1\xAD"}, true, true},
      {"two lines and the ellipsis on the second", "Install the whole product now, please",
       {60, 24}, 9, {"Install the", "whole produ\xA1\xAD"}, true, true},
      {"Chinese with the ellipsis, no character parted", chinese, {40, 20}, 9,
       {chinese.substr(0, 6) + "\xA1\xAD"}, true, true},
      {"not even the ellipsis fits", "Install", {8, 20}, 9, {""}, true, true},
  };
  const HalfEmMeasure measure;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const FittedText fitted = fitText(c.text, c.box, measure);
    EXPECT_EQ(fitted.size, c.size);
    EXPECT_EQ(fitted.lines, c.lines);
    EXPECT_EQ(fitted.shrunk, c.shrunk);
    EXPECT_EQ(fitted.ellipsis, c.ellipsis);
    EXPECT_LE(static_cast<std::int32_t>(fitted.lines.size()) * measure.lineHeight(fitted.size),
              std::max(c.box.height, measure.lineHeight(fitted.size)));
    for (const std::string& line : fitted.lines) {
      EXPECT_LE(measure.width(line, fitted.size), c.box.width) << line;
      EXPECT_TRUE(wholeCharacters(line)) << line;
    }
  }
}

TEST(FitText, SmallestSizeIsThreeQuartersAndNeverBelowEight) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {{12, 9}, {11, 9}, {20, 15}, {24, 18}, {9, 8}, {6, 6}};
  for (const auto& [size, smallest] : cases) EXPECT_EQ(smallestSize(size), smallest) << size;
}

// The stub's own captions and every word set's button captions fit their
// places by the build's estimate, without an ellipsis; an overlong title
// would be cut.
TEST(FitAtBuild, TheSetupsOwnTextsFitAndAnOverlongTitleIsCut) {
  const std::pair<const char*, TextPlace> stub[] = {
      {app::texts::titleCaption, TextPlace::kTitle}, {app::texts::hintCaption, TextPlace::kHint},
      {app::texts::promoCaption, TextPlace::kPromoLabel},
      {app::texts::promoLink1Caption, TextPlace::kPromoLink1},
      {app::texts::promoLink2Caption, TextPlace::kPromoLink2}};
  for (const auto& [text, place] : stub) {
    const FittedText fitted = fitAtBuild(text, place);
    EXPECT_FALSE(fitted.ellipsis || fitted.shrunk || fitted.lines.size() > 1) << text;
  }
  for (const app::languages::Words& words : app::languages::kWordSets) {
    for (const auto& [text, place] : {std::pair{words.browseCaption, TextPlace::kBrowseButton},
                                      std::pair{words.installCaption, TextPlace::kInstallButton},
                                      std::pair{words.finishCaption, TextPlace::kFinishButton}}) {
      EXPECT_FALSE(fitAtBuild(text, place).ellipsis) << words.tag << " " << text;
    }
  }
  const FittedText overlong =
      fitAtBuild("  Atlas Professional Studio 2027 Setup - install every part of it, the tools, "
                 "the samples and the manuals", TextPlace::kTitle);
  EXPECT_TRUE(overlong.ellipsis);
}

}  // namespace
}  // namespace text_fit
