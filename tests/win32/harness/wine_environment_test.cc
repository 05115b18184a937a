// What the Windows tests rely on from the environment scripts/wine-env gives:
// the system code page is 936, so the A functions take GBK names, and the
// file system keeps such names.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/owned.h"

namespace {

using platform::win32::FileObject;
using platform::win32::FileSearch;
using platform::win32::Owned;

TEST(WineEnvironment, SystemCodePageIs936) { EXPECT_EQ(GetACP(), 936u); }

TEST(WineEnvironment, FileWithGbkNameIsCreatedAndFoundAgain) {
  char temp[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
  const std::string name = "\xB2\xE2\xCA\xD4.txt";  // "测试.txt" in code page 936
  const std::string path = std::string(temp) + name;

  {
    const Owned<FileObject> file(CreateFileA(path.c_str(), GENERIC_WRITE, /*dwShareMode=*/0,
                                             /*lpSecurityAttributes=*/nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, /*hTemplateFile=*/nullptr));
    ASSERT_TRUE(file) << "error " << GetLastError();
  }

  WIN32_FIND_DATAA found;
  ASSERT_TRUE(Owned<FileSearch>(FindFirstFileA(path.c_str(), &found))) << "error " << GetLastError();
  EXPECT_EQ(std::string(found.cFileName), name);
  EXPECT_TRUE(DeleteFileA(path.c_str()));
}

}  // namespace
