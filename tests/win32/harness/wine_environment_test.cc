// What the Windows tests rely on from the environment scripts/wine-env gives:
// the system code page is 936, so the A functions take GBK names, and the
// file system keeps such names.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WineEnvironment, SystemCodePageIs936) { EXPECT_EQ(GetACP(), 936u); }

TEST(WineEnvironment, FileWithGbkNameIsCreatedAndFoundAgain) {
  char temp[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
  const std::string name = "\xB2\xE2\xCA\xD4.txt";  // "测试.txt" in code page 936
  const std::string path = std::string(temp) + name;

  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, /*lpSecurityAttributes=*/nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, /*hTemplateFile=*/nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << "error " << GetLastError();
  CloseHandle(file);

  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path.c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE) << "error " << GetLastError();
  FindClose(search);
  EXPECT_EQ(std::string(found.cFileName), name);
  EXPECT_TRUE(DeleteFileA(path.c_str()));
}

}  // namespace
