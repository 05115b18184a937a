// The platform's process commands: starting a program with this process's
// rights (CreateProcessW), whether those rights are elevated, and starting
// one with the logged-on user's normal rights from an elevated process.
#include <exdisp.h>
#include <shldisp.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "platform/win32/owned.h"
#include "platform/win32/system_text.h"
#include "platform/win32/win32_platform.h"
#include "port/port.h"

namespace platform::win32 {

bool Win32Platform::runProgram(const char* commandLine, bool wait) {
  if (commandLine == nullptr || commandLine[0] == '\0') return false;
  // CreateProcessW may write into the command line: a copy of our own.
  std::wstring line = wideText(commandLine);
  if (line.empty()) return false;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(/*lpApplicationName=*/nullptr, line.data(), /*lpProcessAttributes=*/nullptr,
                      /*lpThreadAttributes=*/nullptr, /*bInheritHandles=*/FALSE,
                      /*dwCreationFlags=*/0, /*lpEnvironment=*/nullptr,
                      /*lpCurrentDirectory=*/nullptr, &startup, &started)) {
    return false;
  }
  const Owned<KernelObject> process(started.hProcess), thread(started.hThread);
  if (wait) {
    WaitForSingleObject(process.get(), INFINITE);
  } else {
    WaitForInputIdle(process.get(), /*dwMilliseconds=*/1000);  // WAIT_FAILED for a console program
  }
  return true;
}

bool Win32Platform::isElevated() {
  Owned<KernelObject> token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.out())) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  return GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) !=
             FALSE &&
         elevation.TokenIsElevated != 0;
}

// ---- With the user's rights ----------------------------------------------------------------
//
// The desktop shell (explorer), which runs unelevated, starts the program.
// Its desktop window's view is reached through IShellWindows; the view's
// automation object gives IShellDispatch2::ShellExecute, which runs in the
// shell's own process.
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
  const std::wstring file = wideText(program);
  if (file.empty()) return false;
  ComPtr<IShellDispatch2> shell;
  if (!desktopShell(&shell)) return false;
  // The current folder as the system has it: it is handed back to the
  // system, so no conversion can lose it.
  wchar_t current[MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, current);
  if (length >= MAX_PATH) current[0] = L'\0';
  const Owned<SystemString> fileText(SysAllocString(file.c_str()));
  const OwnedVariant arguments = OwnedVariant::text(L"");
  const OwnedVariant directory = OwnedVariant::text(current);
  const OwnedVariant operation = OwnedVariant::text(L"open");
  const OwnedVariant show = OwnedVariant::integer(SW_SHOWNORMAL);
  return SUCCEEDED(shell->ShellExecute(fileText.get(), arguments.get(), directory.get(),
                                       operation.get(), show.get()));
}

}  // namespace platform::win32
