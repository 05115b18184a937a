// The platform's process commands: starting a program with this process's
// rights (CreateProcessA), and whether those rights are elevated.
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"

namespace platform::win32 {

bool Win32Platform::runProgram(const char* commandLine, bool wait) {
  if (commandLine == nullptr || commandLine[0] == '\0') return false;
  std::vector<char> line(commandLine, commandLine + std::char_traits<char>::length(commandLine) + 1);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  if (wait) {
    WaitForSingleObject(process.hProcess, INFINITE);
  } else {
    WaitForInputIdle(process.hProcess, 1000);  // WAIT_FAILED for a console program
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool Win32Platform::isElevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const bool elevated = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation,
                                            &size) != FALSE &&
                        elevation.TokenIsElevated != 0;
  CloseHandle(token);
  return elevated;
}

}  // namespace platform::win32
