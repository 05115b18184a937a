// restrictDllSearchToSystem32 keeps LoadLibrary away from the program's own
// folder: a DLL placed there is not found by name, while system DLLs still
// load. The search order is process-wide, so this program holds this one
// case and nothing else changes it.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/win32/dll_search.h"

namespace {

constexpr const char* kProbe = "dll_search_probe.dll";  // built into the test's folder
constexpr DWORD kSearchApplicationDir = 0x00000200;     // LOAD_LIBRARY_SEARCH_APPLICATION_DIR

TEST(DllSearch, DllBesideTheProgramIsNotLoadedByNameOnceRestricted) {
  ASSERT_TRUE(app::restrictDllSearchToSystem32()) << "this system has SetDefaultDllDirectories";

  SetLastError(0);
  HMODULE planted = LoadLibraryA(kProbe);
  EXPECT_EQ(planted, nullptr) << "the program's folder was searched";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  // The DLL is there and loadable when that folder is asked for explicitly,
  // so the failure above came from the restriction.
  HMODULE explicitLoad = LoadLibraryExA(kProbe, nullptr, kSearchApplicationDir);
  ASSERT_NE(explicitLoad, nullptr) << "error " << GetLastError();
  FreeLibrary(explicitLoad);

  HMODULE system = LoadLibraryA("version.dll");
  EXPECT_NE(system, nullptr) << "system DLLs still load";
  if (system != nullptr) FreeLibrary(system);
}

}  // namespace
