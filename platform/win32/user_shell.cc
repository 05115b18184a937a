// The desktop shell's ShellExecute for an elevated process (see user_shell.h).
#include "platform/win32/user_shell.h"

#include <exdisp.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlobj.h>

#include <string>

#include "platform/win32/owned.h"
#include "platform/win32/system_text.h"

namespace platform::win32 {
namespace {

// The desktop window's view is reached through IShellWindows; the view's
// automation object gives IShellDispatch2::ShellExecute, which runs in the
// shell's own process.
bool desktopShell(ComPtr<IShellDispatch2>* shell) {
  ComPtr<IShellWindows> windows;
  if (FAILED(CoCreateInstance(CLSID_ShellWindows, /*pUnkOuter=*/nullptr, CLSCTX_LOCAL_SERVER,
                              IID_IShellWindows, windows.outVoid()))) {
    return false;
  }
  VARIANT empty;
  VariantInit(&empty);
  long desktopWindow = 0;
  ComPtr<IDispatch> desktop;
  if (windows->FindWindowSW(/*pvarLoc=*/&empty, /*pvarLocRoot=*/&empty, SWC_DESKTOP, &desktopWindow,
                            SWFO_NEEDDISPATCH, desktop.out()) != S_OK ||
      !desktop) {
    return false;
  }
  ComPtr<IServiceProvider> services;
  ComPtr<IShellBrowser> browser;
  ComPtr<IShellView> view;
  ComPtr<IDispatch> background;
  ComPtr<IShellFolderViewDual> folderView;
  ComPtr<IDispatch> application;
  return SUCCEEDED(desktop->QueryInterface(IID_IServiceProvider, services.outVoid())) &&
         SUCCEEDED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser,
                                          browser.outVoid())) &&
         SUCCEEDED(browser->QueryActiveShellView(view.out())) &&
         SUCCEEDED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.outVoid())) &&
         SUCCEEDED(background->QueryInterface(IID_IShellFolderViewDual, folderView.outVoid())) &&
         SUCCEEDED(folderView->get_Application(application.out())) &&
         SUCCEEDED(application->QueryInterface(IID_IShellDispatch2, shell->outVoid()));
}

}  // namespace

bool processIsElevated() {
  Owned<KernelObject> token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.out())) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  return GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) !=
             FALSE &&
         elevation.TokenIsElevated != 0;
}

bool openWithUserRights(const char* file) {
  const std::wstring wide = wideText(file);
  if (wide.empty()) return false;
  ComPtr<IShellDispatch2> shell;
  if (!desktopShell(&shell)) return false;
  // The current folder as the system has it: it is handed back to the
  // system, so no conversion can lose it.
  wchar_t current[MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, current);
  if (length >= MAX_PATH) current[0] = L'\0';
  const Owned<SystemString> fileText(SysAllocString(wide.c_str()));
  const OwnedVariant arguments = OwnedVariant::text(L"");
  const OwnedVariant directory = OwnedVariant::text(current);
  const OwnedVariant operation = OwnedVariant::text(L"open");
  const OwnedVariant show = OwnedVariant::integer(SW_SHOWNORMAL);
  return SUCCEEDED(shell->ShellExecute(fileText.get(), arguments.get(), directory.get(),
                                       operation.get(), show.get()));
}

bool openAddress(HWND owner, const char* address) {
  if (processIsElevated()) return openWithUserRights(address);
  // ShellExecute reports success with a value above 32.
  const std::wstring wide = wideText(address);
  return reinterpret_cast<INT_PTR>(ShellExecuteW(owner, L"open", wide.c_str(), /*lpParameters=*/nullptr,
                                                 /*lpDirectory=*/nullptr, SW_SHOWNORMAL)) > 32;
}

}  // namespace platform::win32
