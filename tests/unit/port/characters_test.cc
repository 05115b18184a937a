// The one character walker over code page texts: a lead byte takes the byte
// after it along (whatever that byte looks like), except at the very end.
#include "port/characters.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

TEST(Characters, ALeadByteTakesTheNextByteAlongExceptAtTheEnd) {
  // The test builds run with code page 936 as the system's code page, so the
  // system's walker and code page 936's agree here.
  const struct {
    const char* label;
    std::string text;
    std::size_t at;
    std::size_t length;
    char single;  // singleByteAt: the byte, or '\0' for a double-byte character
  } cases[] = {
      {"ASCII", "ab", 0, 1, 'a'},
      {"lead and trail 0x5C", "\x81\\x", 0, 2, '\0'},
      {"lead and trail '.'", "\x95." "x", 0, 2, '\0'},
      {"lead byte at the end", "a\x81", 1, 1, '\x81'},
      {"0x80 and 0xFF are single", "\x80\xFF", 0, 1, '\x80'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(port::characterLength(c.text.data(), c.at, c.text.size()), c.length);
    EXPECT_EQ(port::codePage936CharacterLength(c.text.data(), c.at, c.text.size()), c.length);
    EXPECT_EQ(port::singleByteAt(c.text.data(), c.at, c.text.size()), c.single);
  }
}

TEST(Characters, ATextEndsWithASeparatorOnlyWhenItsLastCharacterIsOne) {
  const struct {
    std::string text;
    bool ends;
  } cases[] = {
      {"C:\\", true},
      {"C:\\a", false},
      {"", false},
      {"\x95\\", false},  // a trail byte 0x5C: its character is no separator
      {"\x95\\\\", true},
      {"a\x81", false},  // a lead byte alone at the end
  };
  for (const auto& c : cases) EXPECT_EQ(port::endsWithSeparator(c.text), c.ends) << c.text;
}

}  // namespace
