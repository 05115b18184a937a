// The character rules of the extract operation's paths: what ends with a
// separator, which names are refused. 0x81 is a lead byte of code page 936,
// so "\x81\x5C" is one character whose trail byte has the value of '\'.
#include "zip_component/target_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ExtractPathsTest, EndsWithSeparatorReadsCharacters) {
  const struct {
    std::string text;
    bool endsWithSeparator;
  } cases[] = {
      {"D:\\Out\\", true},   {"D:\\Out", false},     {"", false},
      {"\\", true},          {"a\x81\x5C", false},  // the trail byte is no separator
      {"a\x81\x5C\\", true}, {"a\x81\x81\x5C", true},  // "\x81\x81" then a real '\'
      {"\x81", false},       // a lead byte at the end stands alone
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zip_component::endsWithSeparator(c.text), c.endsWithSeparator) << c.text;
    std::string appended = c.text;
    zip_component::appendSeparator(&appended);
    EXPECT_EQ(appended, c.endsWithSeparator ? c.text : c.text + "\\") << c.text;
  }
}

TEST(ExtractPathsTest, EntryNamesTakeBackslashes) {
  EXPECT_EQ(zip_component::convertEntryName("docs/sub/a.txt"), "docs\\sub\\a.txt");
  EXPECT_EQ(zip_component::convertEntryName("d\x81\x5C/x"), "d\x81\x5C\\x");
}

TEST(ExtractPathsTest, RefusesNamesThatLeaveTheDestination) {
  const struct {
    const char* converted;
    bool refused;
  } cases[] = {
      {"..\\x.dll", true},       {"\\x.dll", true},         {"C:x.dll", true},
      {"a\\..\\..\\x", true},    {"a\\..", true},           {"..", true},
      {"a\\..\\", true},         {"x:", true},
      {"a.txt", false},          {"..a\\b..\\c", false},     {"a\\...\\b", false},
      {"a\\.\\b", false},        {"a\\", false},            {"", false},
      // "\x81\x5C" then ".." is one component "\x81\x5C..", not "..".
      {"\x81\x5C..\\x", false},  {"a\x81\x5C..", false},
      // A lead byte takes the '\' after it as its trail byte, as the system does.
      {"a\\\x81\\..", false},
      // Windows opens these as devices wherever they stand in a path.
      {"NUL", true},             {"a\\aux.txt", true},    {"Com1", true},
      {"lpt9.tar.gz", true},     {"con \\x", true},       {"conout$", true},
      {"a\\PRN\\", true},
      {"console", false},        {"com10", false},          {"nul_", false},
      {"a.nul", false},          {"lpt", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zip_component::isRefusedName(c.converted), c.refused) << c.converted;
  }
}

}  // namespace
