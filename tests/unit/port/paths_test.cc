// Existence tests, directories, deletion, the current directory and the
// double-byte characters whose trail byte is the separator's byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "port/port.h"
#include "support/scratch_dir.h"
#include "unit/port/port_test_util.h"

namespace {

using port_test::writeFile;

// "礬" (U+792C) in code page 936: B5 5C, its trail byte is the byte of '\'.
const std::string kAlum = "\xB5\x5C";

class PortPaths : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.ok()); }

  port::Port& os_ = port::current();
  testing_support::ScratchDir scratch_;
};

// A drive letter with nothing mapped to it (on POSIX "Q:" is just a name
// that no directory here has).
std::string missingDrive() {
#ifdef _WIN32
  const DWORD drives = ::GetLogicalDrives();
  for (char letter = 'Z'; letter > 'D'; --letter) {
    if ((drives & (1u << (letter - 'A'))) == 0) return std::string(1, letter) + ":";
  }
  return "";
#else
  return "Q:";
#endif
}

TEST_F(PortPaths, ExistsForFilesAndDirectoriesAndWithATrailingSeparatorForDirectoriesOnly) {
  ASSERT_TRUE(writeFile(scratch_.child("file.txt"), "x"));
  ASSERT_TRUE(os_.createDirectory(scratch_.child("dir").c_str()));
  const std::string drive = missingDrive();
  ASSERT_FALSE(drive.empty());

  struct Case {
    std::string path;
    bool exists;
  };
  const Case cases[] = {
      {scratch_.child("file.txt"), true},
      {scratch_.child("file.txt\\"), false},  // a trailing separator asks for a directory
      {scratch_.child("file.txt/"), false},
      {scratch_.child("dir"), true},
      {scratch_.child("dir\\"), true},
      {scratch_.child("dir/"), true},
      {scratch_.path() + "\\", true},
      {scratch_.child("missing"), false},
      {scratch_.child("missing\\"), false},
      {scratch_.child("dir\\missing"), false},
      {"", false},
      {drive + "\\", false},
      {drive + "\\Brisolan\\", false},
      {"\\", true},
#ifdef _WIN32
      {"C:\\", true},
      {"C:", true},
      {"C:/", true},
#endif
  };
  for (const Case& c : cases) {
    EXPECT_EQ(os_.pathExists(c.path.c_str()), c.exists) << c.path;
  }
}

TEST_F(PortPaths, CreatesOneDirectoryWhoseParentExists) {
  const std::string dir = scratch_.child("new");
  EXPECT_TRUE(os_.createDirectory(dir.c_str()));
  EXPECT_TRUE(os_.pathExists(dir.c_str()));
  EXPECT_FALSE(os_.createDirectory(dir.c_str()));
  EXPECT_EQ(os_.lastError(), port::kErrorAlreadyExists);
  EXPECT_FALSE(os_.createDirectory(scratch_.child("absent\\child").c_str()));
  EXPECT_EQ(os_.lastError(), port::kErrorPathNotFound);
  EXPECT_FALSE(os_.pathExists(scratch_.child("absent").c_str()));
}

TEST_F(PortPaths, DeletesFilesOnly) {
  const std::string file = scratch_.child("doomed.txt");
  ASSERT_TRUE(writeFile(file, "x"));
  EXPECT_TRUE(os_.deleteFile(file.c_str()));
  EXPECT_FALSE(os_.pathExists(file.c_str()));
  EXPECT_FALSE(os_.deleteFile(file.c_str()));
  EXPECT_EQ(os_.lastError(), port::kErrorFileNotFound);
  EXPECT_FALSE(os_.deleteFile(scratch_.path().c_str()));
  EXPECT_TRUE(os_.pathExists(scratch_.path().c_str()));
}

TEST_F(PortPaths, MovesKeepBytesAndReadOnlyAndNeverReplace) {
  const std::string from = scratch_.child("old.txt");
  const std::string to = scratch_.child("aside");
  ASSERT_TRUE(writeFile(from, "old bytes"));
  ASSERT_TRUE(os_.setAttributes(from.c_str(), port::kAttrReadOnly));
  ASSERT_TRUE(os_.moveFile(from.c_str(), to.c_str()));
  EXPECT_FALSE(os_.pathExists(from.c_str()));
  EXPECT_EQ(port_test::readFile(to), "old bytes");
  EXPECT_FALSE(os_.deleteFile(to.c_str()));  // still read-only

  ASSERT_TRUE(writeFile(from, "new bytes"));
  EXPECT_FALSE(os_.moveFile(to.c_str(), from.c_str()));
  EXPECT_EQ(os_.lastError(), port::kErrorAlreadyExists);
  EXPECT_EQ(port_test::readFile(from), "new bytes");
  EXPECT_FALSE(os_.moveFile(scratch_.child("absent").c_str(), scratch_.child("x").c_str()));
  EXPECT_FALSE(os_.moveFile(to.c_str(), scratch_.child("absent\\x").c_str()));
  EXPECT_EQ(port_test::readFile(to), "old bytes");
}

TEST_F(PortPaths, RemovesEmptyDirectoriesOnly) {
  const std::string dir = scratch_.child("dir");
  ASSERT_TRUE(os_.createDirectory(dir.c_str()));
  ASSERT_TRUE(writeFile(dir + "\\kept.txt", "x"));
  EXPECT_FALSE(os_.removeDirectory(dir.c_str()));
  EXPECT_EQ(os_.lastError(), port::kErrorDirectoryNotEmpty);
  EXPECT_FALSE(os_.removeDirectory((dir + "\\kept.txt").c_str()));
  ASSERT_TRUE(os_.deleteFile((dir + "\\kept.txt").c_str()));
  EXPECT_TRUE(os_.removeDirectory(dir.c_str()));
  EXPECT_FALSE(os_.pathExists(dir.c_str()));
  EXPECT_FALSE(os_.removeDirectory(dir.c_str()));
}

TEST_F(PortPaths, LeadBytesAreThoseOfCodePage936) {
  for (const unsigned byte : {0x81u, 0xB5u, 0xFEu}) EXPECT_TRUE(port::isLeadByte(static_cast<std::uint8_t>(byte))) << byte;
  for (const unsigned byte : {0x00u, 0x41u, 0x5Cu, 0x80u, 0xFFu}) EXPECT_FALSE(port::isLeadByte(static_cast<std::uint8_t>(byte))) << byte;
}

// A wrong split at the trail byte would make a directory "a\xB5" holding "b",
// or take "...\xB5\x5C" for a path with a trailing separator.
TEST_F(PortPaths, ATrailByteLikeTheSeparatorStaysInItsCharacter) {
  const std::string inner = "a" + kAlum + "b";
  ASSERT_TRUE(os_.createDirectory(scratch_.child(inner).c_str()));
  EXPECT_EQ(scratch_.entryCount(), 1);
  EXPECT_TRUE(os_.pathExists(scratch_.child(inner).c_str()));
  EXPECT_TRUE(os_.pathExists(scratch_.child(inner + "\\").c_str()));
  EXPECT_FALSE(os_.pathExists(scratch_.child("a\xB5").c_str()));

  const std::string last = "z" + kAlum;  // ends in the byte 0x5C
  ASSERT_TRUE(os_.createDirectory(scratch_.child(last).c_str()));
  EXPECT_EQ(scratch_.entryCount(), 2);
  EXPECT_TRUE(os_.pathExists(scratch_.child(last).c_str()));
  EXPECT_FALSE(os_.pathExists(scratch_.child("z\xB5").c_str()));
  ASSERT_TRUE(writeFile(scratch_.child(last + "\\" + kAlum + ".txt"), "deep"));
  EXPECT_EQ(port_test::readFile(scratch_.child(last + "\\" + kAlum + ".txt")), "deep");
}

TEST_F(PortPaths, CurrentDirectoryFollowsTheAnsiBufferConvention) {
  char buffer[port::kMaxPath * 4] = {};
  const std::uint32_t length = os_.currentDirectory(buffer, sizeof(buffer));
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::strlen(buffer), length);
  EXPECT_TRUE(os_.pathExists(buffer));

  char exact[port::kMaxPath * 4] = {};
  EXPECT_EQ(os_.currentDirectory(exact, length), length + 1);  // no room for the NUL
  EXPECT_EQ(os_.currentDirectory(exact, length + 1), length);
  EXPECT_STREQ(exact, buffer);
}

#ifdef _WIN32
// The path alone is asked about, never searched for: '?' and '*' are no
// patterns, so a path holding them names nothing, even where a search
// would match an existing folder. (POSIX names may hold both.)
TEST_F(PortPaths, AWildcardInAPathMatchesNothing) {
  ASSERT_TRUE(os_.createDirectory(scratch_.child("folder").c_str()));
  for (const char* name : {"f?lder", "folde?", "fold*", "*", "f?lder\\"}) {
    EXPECT_FALSE(os_.pathExists(scratch_.child(name).c_str())) << name;
    EXPECT_FALSE(os_.isLink(scratch_.child(name).c_str())) << name;
  }
  EXPECT_FALSE(os_.createDirectory(scratch_.child("new?").c_str()));
  EXPECT_EQ(scratch_.entryCount(), 1);
}

// A current folder that code page 936 cannot name is a failure, not a path
// with '?' in it.
TEST_F(PortPaths, ACurrentFolderCodePage936CannotNameIsAFailure) {
  const std::wstring hangul = L"\uD55C\uAE00";
  wchar_t before[MAX_PATH] = {};
  ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, before), 0u);
  std::wstring folder(scratch_.path().begin(), scratch_.path().end());  // an ASCII path
  folder += L"\\" + hangul;
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(::SetCurrentDirectoryW(folder.c_str()));
  char buffer[port::kMaxPath] = {};
  const std::uint32_t length = os_.currentDirectory(buffer, sizeof buffer);
  ::SetCurrentDirectoryW(before);
  EXPECT_EQ(length, 0u) << buffer;
  EXPECT_EQ(std::strchr(buffer, '?'), nullptr);
  ::RemoveDirectoryW(folder.c_str());
}
#endif

}  // namespace
