// How Windows reads names: the key two names share when they are one file,
// and whether a path resolves inside a folder (by the system's own
// resolution on Windows, by the text on POSIX).
#include <gtest/gtest.h>

#include <string>

#include "port/full_path.h"
#include "port/windows_names.h"
#include "support/scratch_dir.h"

namespace {

TEST(WindowsNames, NamesWindowsTakesForOneShareAKey) {
  const struct {
    const char* one;
    const char* other;
    bool same;
  } cases[] = {
      {"a.txt", "A.TXT", true},          {"notes ", "notes", true},
      {"readme.txt.", "readme.txt", true}, {"Data. /b", "data/B", true},
      {"a/", "A/", true},                 {"\xA3\xC1", "\xA3\xE1", true},    // full-width A, a
      {"\xA6\xA1", "\xA6\xC1", true},      {"\xA7\xA1", "\xA7\xD1", true},    // Greek, Cyrillic
      {"\xA2\xF1", "\xA2\xA1", true},                                      // Roman numeral one
      {"a", "a/", false},                {"a.b", "ab", false},
      {"\x81\x41", "\x81\x61", false},   // trail bytes that look like letters are no letters
      {"\x81\x2E", "\x81", false},       // nor one that looks like a dot
      {"..", ".", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(port::windowsNameKey(c.one) == port::windowsNameKey(c.other), c.same)
        << c.one << " | " << c.other;
  }
  EXPECT_TRUE(port::hasTrailingDotOrSpace("a.", 2));
  EXPECT_FALSE(port::hasTrailingDotOrSpace("..", 2));
  EXPECT_FALSE(port::hasTrailingDotOrSpace("a\x81\x20", 3));
}

TEST(WindowsNames, APathResolvesInsideAFolderOnlyBelowIt) {
  testing_support::ScratchDir scratch;
  const std::string folder = scratch.child("In") + "\\";
  const struct {
    std::string path;
    bool inside;
  } cases[] = {
      {folder + "a.txt", true},          {folder + "Data\\..\\a.txt", true},
      {folder + "..\\a.txt", false},     {folder + "Data\\..\\..\\a.txt", false},
      {folder + "Data/../../a.txt", false}, {folder, false},
      {folder + ".", false},             {scratch.child("Inside\\a.txt"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(port::resolvesInside(c.path, folder), c.inside) << c.path;
}

}  // namespace
