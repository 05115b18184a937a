// restrictDllSearchToSystem32: SetDefaultDllDirectories looked up at run
// time, since older kernel32 versions lack it and a static import would stop
// the program from starting there.
#include "app/win32/dll_search.h"

#include <windows.h>

namespace app {
namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD directoryFlags);

constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

}  // namespace

bool restrictDllSearchToSystem32() {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return false;
  FARPROC found = GetProcAddress(kernel, "SetDefaultDllDirectories");
  if (found == nullptr) return false;
  // Through void(*)(void), the generic function pointer type, to the real one.
  auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      reinterpret_cast<void (*)(void)>(found));
  return setDefaultDllDirectories(kSearchSystem32) != FALSE;
}

}  // namespace app
