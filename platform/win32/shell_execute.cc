// Starting a program with the logged-on user's normal rights from an
// elevated process: the desktop shell (explorer), which runs unelevated,
// starts it. Its desktop window's view is reached through IShellWindows;
// the view's automation object gives IShellDispatch2::ShellExecute, which
// runs in the shell's own process.
#include <exdisp.h>
#include <shldisp.h>
#include <shlobj.h>

#include <string>

#include "platform/win32/owned.h"
#include "platform/win32/win32_platform.h"
#include "port/port.h"

namespace platform::win32 {
namespace {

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

bool Win32Platform::runProgramAsUser(const char* program) {
  // The shell reports a missing file in a dialog of its own, not to us.
  if (program == nullptr || !port::current().pathExists(program)) return false;
  const std::wstring file = wideFromAnsi(program);
  if (file.empty()) return false;
  ComPtr<IShellDispatch2> shell;
  if (!desktopShell(&shell)) return false;
  char current[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, current);
  const Owned<SystemString> fileText(SysAllocString(file.c_str()));
  const OwnedVariant arguments = OwnedVariant::text(L"");
  const OwnedVariant directory = OwnedVariant::text(wideFromAnsi(current));
  const OwnedVariant operation = OwnedVariant::text(L"open");
  const OwnedVariant show = OwnedVariant::integer(SW_SHOWNORMAL);
  return SUCCEEDED(shell->ShellExecute(fileText.get(), arguments.get(), directory.get(),
                                       operation.get(), show.get()));
}

}  // namespace platform::win32
