// The two conversions between the program's code page 936 texts and the
// system's UTF-16 (port/wide_text.h), on the host (iconv) and under Wine
// (the system's own tables).
#include "port/wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace port {
namespace {

WideText wide(std::initializer_list<char16_t> units) {
  WideText text;
  for (char16_t unit : units) text.push_back(static_cast<WideChar>(unit));
  return text;
}

TEST(WideText, EveryDoubleByteCharacterOfCodePage936GoesToOneUnitAndBack) {
  // Lead bytes 0x81-0xFE, trail bytes 0x40-0xFE but 0x7F: each pair the
  // code page holds is one UTF-16 unit that turns back into the same pair.
  int held = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      WideText units;
      if (!wideFromCodePage936(pair, &units)) continue;
      ++held;
      ASSERT_EQ(units.size(), 1u) << std::hex << lead << ' ' << trail;
      std::string back;
      ASSERT_TRUE(codePage936FromWide(units, &back)) << std::hex << lead << ' ' << trail;
      ASSERT_EQ(back, pair) << std::hex << lead << ' ' << trail;
    }
  }
  // GBK's 21,791 double-byte characters at least (Windows adds the
  // user-defined areas on top).
  EXPECT_GE(held, 21791);
}

TEST(WideText, ChineseAndLatinTextsConvertBothWays) {
  const std::string bytes = "Docs/\xcb\xb5\xc3\xf7\xce\xc4\xb5\xb5.txt";  // Docs/说明文档.txt
  const WideText units = wide({u'D', u'o', u'c', u's', u'/', 0x8BF4, 0x660E, 0x6587, 0x6863,
                               u'.', u't', u'x', u't'});
  WideText gotWide;
  ASSERT_TRUE(wideFromCodePage936(bytes, &gotWide));
  EXPECT_EQ(gotWide, units);
  std::string gotBytes;
  ASSERT_TRUE(codePage936FromWide(units, &gotBytes));
  EXPECT_EQ(gotBytes, bytes);
  EXPECT_TRUE(wideFromCodePage936("", &gotWide));
  EXPECT_TRUE(gotWide.empty());
}

TEST(WideText, ALeadByteWithoutItsTrailByteIsNoText) {
  for (const std::string text : {"\xb5", "ab\xb5", "C:\\\xcb\xb5\xc3"}) {
    WideText units = wide({u'x'});
    EXPECT_FALSE(wideFromCodePage936(text, &units)) << text;
    EXPECT_TRUE(units.empty());
  }
}

TEST(WideText, ACharacterCodePage936CannotHoldIsRefusedNotReplaced) {
  // Hangul, a letter that a best-fit table would make 'A', an emoji (a
  // surrogate pair) and a lone surrogate.
  const WideText refused[] = {wide({u'C', u':', u'\\', 0xAC00}), wide({0x00C5}),
                              wide({0xD83D, 0xDE00}), wide({u'a', 0xD800, u'b'})};
  for (const WideText& units : refused) {
    std::string text = "x";
    EXPECT_FALSE(codePage936FromWide(units, &text)) << std::hex << static_cast<unsigned>(units.back());
    EXPECT_TRUE(text.empty());
  }
}

}  // namespace
}  // namespace port
