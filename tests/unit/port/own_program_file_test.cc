// The program's folder, cut from its path by characters.
#include "port/own_program_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProgramFolder, IsThePathThroughItsLastSeparatorCharacter) {
  // Paths are code page 936 whatever the system's code page:
  // "\x81\\" is one character whose trail byte is 0x5C.
  const struct {
    const char* label;
    std::string path;
    std::string folder;
  } cases[] = {
      {"a folder", "C:\\Program Files\\Setup.exe", "C:\\Program Files\\"},
      {"a drive root stays a root", "C:\\Setup.exe", "C:\\"},
      {"a trail byte 0x5C before the name", "C:\\\x81\\Setup.exe", "C:\\"},
      {"a trail byte 0x5C before a separator", "C:\\\x81\\\\Setup.exe", "C:\\\x81\\\\"},
      {"forward slashes", "kit/setupkit", "kit/"},
      {"no separator", "Setup.exe", ""},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(port::folderOfPath(c.path), c.folder);
  }
}

#ifdef _WIN32
TEST(ProgramFolder, TheRunningProgramLiesInItsFolder) {
  const std::string path = port::programPath();
  const std::string folder = port::programFolder();
  ASSERT_FALSE(folder.empty()) << path;
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_EQ(path.rfind(folder, 0), 0u) << path;
  EXPECT_EQ(path.substr(folder.size()), "port_test.exe");
}
#endif

}  // namespace
