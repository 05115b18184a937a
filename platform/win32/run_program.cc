// The platform's process commands: starting a program with this process's
// rights (CreateProcessA), and whether those rights are elevated.
#include <string>
#include <vector>

#include "platform/win32/owned.h"
#include "platform/win32/win32_platform.h"

namespace platform::win32 {

bool Win32Platform::runProgram(const char* commandLine, bool wait) {
  if (commandLine == nullptr || commandLine[0] == '\0') return false;
  std::vector<char> line(commandLine, commandLine + std::char_traits<char>::length(commandLine) + 1);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(/*lpApplicationName=*/nullptr, line.data(), /*lpProcessAttributes=*/nullptr,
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

}  // namespace platform::win32
