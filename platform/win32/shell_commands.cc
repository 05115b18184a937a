// The platform's shell commands: the shell's folder browser, modal over
// every window of the program; the desktop directory; a shell link saved
// to a file.
#include <shlobj.h>

#include <string>
#include <vector>

#include "platform/win32/owned.h"
#include "platform/win32/system_text.h"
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

std::optional<std::string> Win32Platform::getSpecialFolder(std::int32_t kind) {
  if (kind != kDesktopFolder) return std::nullopt;
  char path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathA(/*hwnd=*/nullptr, path, CSIDL_DESKTOPDIRECTORY, /*fCreate=*/FALSE)) {
    return std::nullopt;
  }
  return std::string(path);
}

bool Win32Platform::createShortcut(const char* file, const char* target, const char* description,
                                   const char* arguments, const char* workingDirectory) {
  ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, /*pUnkOuter=*/nullptr, CLSCTX_INPROC_SERVER,
                              IID_IShellLinkA, link.outVoid()))) {
    return false;
  }
  bool saved = SUCCEEDED(link->SetPath(target)) && SUCCEEDED(link->SetShowCmd(SW_SHOW)) &&
               SUCCEEDED(link->SetDescription(description)) &&
               SUCCEEDED(link->SetWorkingDirectory(workingDirectory));
  if (saved && arguments != nullptr && arguments[0] != '\0') {
    saved = SUCCEEDED(link->SetArguments(arguments));
  }
  ComPtr<IPersistFile> persist;
  if (!saved || FAILED(link->QueryInterface(IID_IPersistFile, persist.outVoid()))) return false;
  std::wstring path = wideFromAnsi(file);
  return !path.empty() && SUCCEEDED(persist->Save(path.c_str(), /*fRemember=*/TRUE));
}

}  // namespace platform::win32
