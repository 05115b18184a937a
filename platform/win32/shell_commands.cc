// The platform's shell commands for the finish: the desktop directory and
// a shell link saved to a file.
#include <shlobj.h>

#include <string>

#include "platform/win32/owned.h"
#include "platform/win32/win32_platform.h"

namespace platform::win32 {

std::wstring wideFromAnsi(const char* text) {
  if (text == nullptr || text[0] == '\0') return std::wstring();
  int length = MultiByteToWideChar(CP_ACP, /*dwFlags=*/0, text, /*cbMultiByte=*/-1,
                                   /*lpWideCharStr=*/nullptr, /*cchWideChar=*/0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, /*dwFlags=*/0, text, /*cbMultiByte=*/-1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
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
