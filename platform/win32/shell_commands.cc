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

FolderChoice Win32Platform::browseForFolder(const char* title) {
  HWND owner = GetActiveWindow();
  // The dialog disables its owner only; every top-level window of the
  // program stays disabled while it is open.
  std::vector<HWND> disabled;
  EnumThreadWindows(GetCurrentThreadId(), collectEnabled, reinterpret_cast<LPARAM>(&disabled));
  for (HWND window : disabled) EnableWindow(window, FALSE);

  const std::wstring instruction = wideText(title);
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;  // the whole namespace, from the desktop down
  info.pszDisplayName = displayName;
  info.lpszTitle = instruction.c_str();
  info.ulFlags = BIF_EDITBOX;  // folders only; no folder preselected
  const Owned<ShellMemory<PIDLIST_ABSOLUTE>> item(SHBrowseForFolderW(&info));

  for (HWND window : disabled) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  if (owner != nullptr && IsWindow(owner)) SetActiveWindow(owner);
  wchar_t path[MAX_PATH] = {};
  if (!item || !SHGetPathFromIDListW(item.get(), path)) return {};
  std::optional<std::string> text = programText(path);
  if (!text) return {FolderChoice::Outcome::kNameUnusable, std::string()};
  return {FolderChoice::Outcome::kChosen, *text};
}

std::optional<std::string> Win32Platform::getSpecialFolder(std::int32_t kind) {
  int folder;
  switch (kind) {
    case kDesktopFolder:
      folder = CSIDL_DESKTOPDIRECTORY;
      break;
    case kLocalAppDataFolder:
      folder = CSIDL_LOCAL_APPDATA;
      break;
    default:
      return std::nullopt;
  }
  wchar_t path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(/*hwnd=*/nullptr, path, folder, /*fCreate=*/FALSE)) {
    return std::nullopt;
  }
  return programText(path);  // none for a folder code page 936 cannot name
}

bool Win32Platform::createShortcut(const char* file, const char* target, const char* description,
                                   const char* arguments, const char* workingDirectory) {
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, /*pUnkOuter=*/nullptr, CLSCTX_INPROC_SERVER,
                              IID_IShellLinkW, link.outVoid()))) {
    return false;
  }
  const std::wstring path = wideText(file), targetPath = wideText(target);
  const std::wstring folder = wideText(workingDirectory), words = wideText(arguments);
  if (path.empty() || targetPath.empty()) return false;
  bool saved = SUCCEEDED(link->SetPath(targetPath.c_str())) &&
               SUCCEEDED(link->SetShowCmd(SW_SHOW)) &&
               SUCCEEDED(link->SetDescription(wideText(description).c_str())) &&
               SUCCEEDED(link->SetWorkingDirectory(folder.c_str()));
  if (saved && !words.empty()) saved = SUCCEEDED(link->SetArguments(words.c_str()));
  ComPtr<IPersistFile> persist;
  if (!saved || FAILED(link->QueryInterface(IID_IPersistFile, persist.outVoid()))) return false;
  return SUCCEEDED(persist->Save(path.c_str(), /*fRemember=*/TRUE));
}

}  // namespace platform::win32
