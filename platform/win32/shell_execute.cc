// Starting a program with the logged-on user's normal rights from an
// elevated process: the desktop shell (explorer), which runs unelevated,
// starts it. Its desktop window's view is reached through IShellWindows;
// the view's automation object gives IShellDispatch2::ShellExecute, which
// runs in the shell's own process.
#include <exdisp.h>
#include <shldisp.h>
#include <shlobj.h>

#include <string>

#include "platform/win32/win32_platform.h"
#include "port/port.h"

namespace platform::win32 {
namespace {

// Releases a COM interface when it leaves scope.
template <typename T>
struct Held {
  T* p = nullptr;
  ~Held() {
    if (p != nullptr) p->Release();
  }
  void** out() { return reinterpret_cast<void**>(&p); }
};

// A BSTR for a VARIANT, freed by VariantClear.
VARIANT textVariant(const std::wstring& text) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(text.c_str());
  return value;
}

bool desktopShell(Held<IShellDispatch2>* shell) {
  Held<IShellWindows> windows;
  if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                              windows.out()))) {
    return false;
  }
  VARIANT empty;
  VariantInit(&empty);
  long desktopWindow = 0;
  Held<IDispatch> desktop;
  if (windows.p->FindWindowSW(&empty, &empty, SWC_DESKTOP, &desktopWindow, SWFO_NEEDDISPATCH,
                              &desktop.p) != S_OK ||
      desktop.p == nullptr) {
    return false;
  }
  Held<IServiceProvider> services;
  Held<IShellBrowser> browser;
  Held<IShellView> view;
  Held<IDispatch> background;
  Held<IShellFolderViewDual> folderView;
  Held<IDispatch> application;
  return SUCCEEDED(desktop.p->QueryInterface(IID_IServiceProvider, services.out())) &&
         SUCCEEDED(services.p->QueryService(SID_STopLevelBrowser, IID_IShellBrowser,
                                            browser.out())) &&
         SUCCEEDED(browser.p->QueryActiveShellView(&view.p)) &&
         SUCCEEDED(view.p->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.out())) &&
         SUCCEEDED(background.p->QueryInterface(IID_IShellFolderViewDual, folderView.out())) &&
         SUCCEEDED(folderView.p->get_Application(&application.p)) &&
         SUCCEEDED(application.p->QueryInterface(IID_IShellDispatch2, shell->out()));
}

}  // namespace

bool Win32Platform::runProgramAsUser(const char* program) {
  // The shell reports a missing file in a dialog of its own, not to us.
  if (program == nullptr || !port::current().pathExists(program)) return false;
  const std::wstring file = wideFromAnsi(program);
  if (file.empty()) return false;
  Held<IShellDispatch2> shell;
  if (!desktopShell(&shell)) return false;
  char current[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, current);
  BSTR fileText = SysAllocString(file.c_str());
  VARIANT arguments = textVariant(L"");
  VARIANT directory = textVariant(wideFromAnsi(current));
  VARIANT operation = textVariant(L"open");
  VARIANT show;
  VariantInit(&show);
  show.vt = VT_I4;
  show.lVal = SW_SHOWNORMAL;
  const bool started = SUCCEEDED(shell.p->ShellExecute(fileText, arguments, directory, operation, show));
  SysFreeString(fileText);
  VariantClear(&arguments);
  VariantClear(&directory);
  VariantClear(&operation);
  return started;
}

}  // namespace platform::win32
