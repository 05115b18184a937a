// Names to code page 936 through the compiled-in table: characters of both
// widths, the euro sign's single byte, and every malformed or unwritable
// input refused whole. Under Windows the table is also held against the
// system's own conversion for every character of the Basic Multilingual
// Plane, since the Linux and Windows setupkits must write the same names.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "maker/text/code_page_936.h"

namespace {

struct Case {
  const char* what;
  std::string utf8;
  bool ok;
  std::string cp936;
};

TEST(CodePage936Table, ConvertsOrRefusesTheWholeName) {
  const Case cases[] = {
      {"empty", "", true, ""},
      {"ASCII as itself", "Bin/Kelvoro.exe", true, "Bin/Kelvoro.exe"},
      {"two-byte characters", "\xE8\xAF\xB4\xE6\x98\x8E.txt", true, "\xCB\xB5\xC3\xF7.txt"},
      {"a trail byte that is a backslash", "\xE7\xA4\xAC", true, "\xB5\x5C"},  // U+792C
      {"the euro sign is one byte", "\xE2\x82\xAC", true, "\x80"},
      {"a two-byte UTF-8 form", "\xC2\xB7", true, "\xA1\xA4"},  // U+00B7
      {"the first user-defined code", "\xEE\x80\x80", true, "\xAA\xA1"},  // U+E000
      {"the last private-use code, a hole", "\xEE\xA1\xA4", true, "\xFE\xA0"},  // U+E864
      {"U+F8F5 is one byte", "\xEF\xA3\xB5", true, "\xFF"},
      {"no form: past the private-use codes", "\xEE\xA1\xA5", false, ""},  // U+E865
      {"no form: an emoji", "a\xF0\x9F\x98\x80", false, ""},
      {"no form: a tag character", "a\xF3\xA0\x80\x81", false, ""},  // U+E0001
      {"no form: U+0080", "\xC2\x80", false, ""},
      {"overlong slash", "\xC0\xAF", false, ""},
      {"overlong three bytes", "\xE0\x80\xAF", false, ""},
      {"a surrogate", "\xED\xA0\x80", false, ""},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false, ""},
      {"cut short", "\xE8\xAF", false, ""},
      {"a lone trail byte", "\x80", false, ""},
      {"a five-byte lead", "\xF8\x88\x80\x80\x80", false, ""},
      {"a lead without its trail", "\xE8\x41\x41", false, ""},
  };
  for (const Case& c : cases) {
    std::string out = "left over";
    EXPECT_EQ(maker::utf8ToCodePage936ByTable(c.utf8, &out), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(out, c.cp936) << c.what;
    }
  }
}

std::string utf8Of(std::uint32_t point) {
  std::string s;
  if (point < 0x80) {
    s += static_cast<char>(point);
  } else if (point < 0x800) {
    s += static_cast<char>(0xC0 | (point >> 6));
    s += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (point >> 12));
    s += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (point & 0x3F));
  }
  return s;
}

// The table read by code gives back every character it writes, and nothing
// for the bytes that are no character.
TEST(CodePage936Table, ReadsBackEveryCharacterItWrites) {
  std::size_t characters = 0;
  for (std::uint32_t point = 0x80; point < 0x10000; ++point) {
    if (point >= 0xD800 && point < 0xE000) continue;
    std::string code;
    if (!maker::utf8ToCodePage936ByTable(utf8Of(point), &code)) continue;
    ++characters;
    std::size_t at = 0;
    std::uint32_t back = 0;
    ASSERT_TRUE(maker::nextCodePage936Character(code, &at, &back)) << std::hex << point;
    EXPECT_EQ(point, back);
    EXPECT_EQ(code.size(), at);
  }
  EXPECT_GT(characters, 20000u);
  for (const std::string& bytes : {std::string("\x81"), std::string("\x81\x7F"),
                                  std::string("\xA1\x20"), std::string("\xFE")}) {
    std::size_t at = 0;
    std::uint32_t point = 0;
    EXPECT_FALSE(maker::nextCodePage936Character(bytes, &at, &point)) << bytes;
    EXPECT_EQ(0u, at);
  }
}

#ifdef _WIN32
TEST(CodePage936Table, AgreesWithTheSystemForEveryCharacter) {
  int differences = 0;
  for (std::uint32_t point = 1; point < 0x10000; ++point) {
    if (point >= 0xD800 && point < 0xE000) continue;
    std::string byTable;
    std::string bySystem;
    const bool tableOk = maker::utf8ToCodePage936ByTable(utf8Of(point), &byTable);
    const bool systemOk = maker::utf8ToCodePage936(utf8Of(point), &bySystem);
    if (tableOk != systemOk || (tableOk && byTable != bySystem)) {
      if (++differences <= 20) {
        ADD_FAILURE() << "U+" << std::hex << point << ": table " << tableOk << ", system "
                      << systemOk;
      }
    }
  }
  EXPECT_EQ(differences, 0);
}
#endif

}  // namespace
