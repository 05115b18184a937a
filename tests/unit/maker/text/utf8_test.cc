// The maker's one UTF-8 decoder and encoder: every form of refused
// character, and each length's first and last code point there and back.
#include "maker/text/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(Utf8, DecodesWellFormedAndRefusesEveryOtherCharacterLeavingThePlace) {
  struct Case {
    const char* what;
    std::string text;
    bool good;
    std::uint32_t point;
  };
  // Overlong forms spell a small code point with too many bytes: C0 AF would be a slash. F4 90 80
  // 80 would be U+110000, one past the last code point. The zero given for refused cases is never
  // compared.
  const Case cases[] = {
      {"ASCII", "A", true, 0x41},
      {"two bytes", "\xC3\xA9", true, 0xE9},
      {"three bytes", "\xE4\xB8\xAD", true, 0x4E2D},
      {"four bytes", "\xF0\x9F\x98\x80", true, 0x1F600},
      {"a lone continuation byte", "\x80", false, 0},
      {"cut off", "\xE4\xB8", false, 0},
      {"a bad continuation", "\xE4\x41\xAD", false, 0},
      {"overlong two bytes", "\xC0\xAF", false, 0},
      {"overlong three bytes", "\xE0\x80\xAF", false, 0},
      {"overlong four bytes", "\xF0\x80\x80\xAF", false, 0},
      {"a surrogate", "\xED\xA0\x80", false, 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false, 0},
      {"lead byte F5", "\xF5\x80\x80\x80", false, 0},
      {"lead byte F8", "\xF8\x88\x80\x80\x80", false, 0},
  };
  for (const Case& c : cases) {
    // The leading "x" makes decoding start at 1, so a decoder that ignored the place or reset it
    // to 0 would show. After the two-byte case the place is 3; after a refusal it is still 1.
    const std::string text = "x" + c.text;
    std::size_t at = 1;
    std::uint32_t point = 0;
    EXPECT_EQ(maker::nextUtf8Point(text, &at, &point), c.good) << c.what;
    EXPECT_EQ(at, c.good ? text.size() : 1u) << c.what;
    if (c.good) {
      EXPECT_EQ(point, c.point) << c.what;
    }
  }
}

TEST(Utf8, EncodesEachLengthsFirstAndLastPointAsItDecodes) {
  // The points lie on both sides of each change of length. U+D7FF and U+E000 enclose the
  // surrogates, which have no UTF-8 form.
  for (const std::uint32_t point : {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFFu,
                                    0x10000u, 0x10FFFFu}) {
    // Point 0 must give one NUL byte, which the string's size counts.
    std::string text;
    maker::appendUtf8(point, &text);
    const std::size_t length = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    EXPECT_EQ(text.size(), length) << std::hex << point;
    std::size_t at = 0;
    std::uint32_t back = 0;
    ASSERT_TRUE(maker::nextUtf8Point(text, &at, &back)) << std::hex << point;
    EXPECT_EQ(back, point);
    EXPECT_EQ(at, text.size());
  }
}

}  // namespace
