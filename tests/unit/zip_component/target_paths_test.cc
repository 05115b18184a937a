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

TEST(ExtractPathsTest, RefusesNamesThatLeaveTheDestinationAndSaysWhy) {
  using zip_component::ExtractFailure;
  constexpr ExtractFailure kKept = ExtractFailure::kNone;
  constexpr ExtractFailure kAbsolute = ExtractFailure::kAbsoluteName;
  constexpr ExtractFailure kDrive = ExtractFailure::kDriveName;
  constexpr ExtractFailure kClimb = ExtractFailure::kClimbingName;
  constexpr ExtractFailure kDevice = ExtractFailure::kDeviceName;
  constexpr ExtractFailure kTrailing = ExtractFailure::kTrailingDotOrSpace;
  const struct {
    const char* converted;
    ExtractFailure refusal;
  } cases[] = {
      {"..\\x.dll", kClimb},       {"\\x.dll", kAbsolute},      {"C:x.dll", kDrive},
      {"a\\..\\..\\x", kClimb},    {"a\\..", kClimb},           {"..", kClimb},
      {"a\\..\\", kClimb},         {"x:", kDrive},
      {"a.txt", kKept},            {"..a\\b..c", kKept},
      {"a\\.\\b", kKept},          {"a\\", kKept},              {"", kKept},
      // "\x81\x5C" then ".." is one component "\x81\x5C..", not "..": no
      // climb, but a name whose trailing dots Windows drops.
      {"\x81\x5C..\\x", kTrailing}, {"a\x81\x5C..", kTrailing}, {"\x81\x5C.\\x", kTrailing},
      // A lead byte takes the '\' after it as its trail byte, as the system does.
      {"a\\\x81\\..", kTrailing},  {"a\\\x81\\x", kKept},
      // Windows opens these as devices wherever they stand in a path.
      {"NUL", kDevice},            {"a\\aux.txt", kDevice},     {"Com1", kDevice},
      {"lpt9.tar.gz", kDevice},    {"con \\x", kDevice},        {"conout$", kDevice},
      {"a\\PRN\\", kDevice},
      {"console", kKept},          {"com10", kKept},            {"nul_", kKept},
      {"a.nul", kKept},            {"lpt", kKept},
      // Windows drops a component's trailing dots and spaces: another name.
      {"readme.txt.", kTrailing},  {"notes ", kTrailing},       {"a. \\b", kTrailing},
      {"a\\...\\b", kTrailing},   {"a\\b.\\", kTrailing},
      {"a\x81\x2E", kKept},        {"a\x81\x20", kKept},        // trail bytes, no dot or space
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zip_component::nameRefusal(c.converted), c.refusal) << c.converted;
  }
}

}  // namespace
