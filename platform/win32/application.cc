// The program's run from start to end, and the report of fatal conditions.
#include <ole2.h>

#include <new>

#include "platform/win32/system_text.h"
#include "platform/win32/win32_platform.h"
#include "port/own_program_file.h"

namespace platform::win32 {
namespace {

UINT fatalExitCode = 1;
bool fatalShown = true;

void outOfMemory() { fatal("Memory could not be had."); }

// What every run does first: COM for this thread, the program's own folder
// as the current directory.
void prepareProcess() {
  std::set_new_handler(outOfMemory);
  OleInitialize(nullptr);
  const std::string folder = port::programFolder();
  if (!folder.empty()) SetCurrentDirectoryW(wideText(folder).c_str());
}

}  // namespace

void fatal(const std::string& what) {
  if (fatalShown) {
    MessageBoxW(/*hWnd=*/nullptr, wideText(what).c_str(), L"Brisolan Setup",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  }
  ExitProcess(fatalExitCode);
}

void setFatalExit(std::int32_t exitCode, bool shown) {
  fatalExitCode = static_cast<UINT>(exitCode);
  fatalShown = shown;
}

void notice(const std::string& title, const std::string& text, bool isError) {
  MessageBoxW(/*hWnd=*/nullptr, wideText(text).c_str(), wideText(title).c_str(),
              MB_OK | MB_SETFOREGROUND | (isError ? MB_ICONERROR : MB_ICONINFORMATION));
}

int runWithoutWindow(std::span<const KindBehaviour> kinds,
                     const std::function<int(Platform&)>& run) {
  prepareProcess();
  int code;
  {
    Win32Platform platform(kinds);
    code = run(platform);
  }
  OleUninitialize();
  return code;
}

int runApplication(const WindowDefinition& definition, std::span<const KindBehaviour> kinds,
                   StartProcedure start) {
  prepareProcess();
  start();
  Win32Platform platform(kinds);
  std::string problem;
  if (!platform.buildWindow(definition, &problem)) fatal("The setup window cannot be built: " + problem);
  int code = platform.runMessageLoop();
  OleUninitialize();
  return code;
}

}  // namespace platform::win32
