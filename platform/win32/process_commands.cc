// The platform's process commands: starting a program with this process's
// rights (CreateProcessW), whether those rights are elevated, and starting
// one with the logged-on user's normal rights from an elevated process
// (user_shell.h).
#include <string>
#include <vector>

#include "platform/win32/owned.h"
#include "platform/win32/system_text.h"
#include "platform/win32/user_shell.h"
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

bool Win32Platform::isElevated() { return processIsElevated(); }

// ---- With the user's rights ----------------------------------------------------------------

bool Win32Platform::runProgramAsUser(const char* program) {
  // The shell reports a missing file in a dialog of its own, not to us.
  if (program == nullptr || !port::current().pathExists(program)) return false;
  return openWithUserRights(program);
}

}  // namespace platform::win32
