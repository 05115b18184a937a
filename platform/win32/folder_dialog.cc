// browseForFolder: the shell's folder browser, modal over every window of
// the program.
#include <shlobj.h>

#include <vector>

#include "platform/win32/owned.h"
#include "platform/win32/win32_platform.h"

namespace platform::win32 {
namespace {

BOOL CALLBACK collectEnabled(HWND window, LPARAM list) {
  if (IsWindowEnabled(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

}  // namespace

std::optional<std::string> Win32Platform::browseForFolder(const char* title) {
  HWND owner = GetActiveWindow();
  // The dialog disables its owner only; every top-level window of the
  // program stays disabled while it is open.
  std::vector<HWND> disabled;
  EnumThreadWindows(GetCurrentThreadId(), collectEnabled, reinterpret_cast<LPARAM>(&disabled));
  for (HWND window : disabled) EnableWindow(window, FALSE);

  char displayName[MAX_PATH] = {};
  BROWSEINFOA info{};
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;  // the whole namespace, from the desktop down
  info.pszDisplayName = displayName;
  info.lpszTitle = title == nullptr ? "" : title;
  info.ulFlags = BIF_EDITBOX;  // folders only; no folder preselected
  const Owned<ShellMemory<PIDLIST_ABSOLUTE>> item(SHBrowseForFolderA(&info));

  for (HWND window : disabled) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  if (owner != nullptr && IsWindow(owner)) SetActiveWindow(owner);
  if (!item) return std::nullopt;
  char path[MAX_PATH] = {};
  if (!SHGetPathFromIDListA(item.get(), path)) return std::nullopt;
  return std::string(path);
}

}  // namespace platform::win32
