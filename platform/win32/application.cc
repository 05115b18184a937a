// The program's run from start to end, and the report of fatal conditions.
#include <ole2.h>

#include <new>

#include "platform/win32/system_text.h"
#include "platform/win32/win32_platform.h"
#include "port/own_program_file.h"

namespace platform::win32 {
namespace {

void outOfMemory() { fatal("Memory could not be had."); }

}  // namespace

void fatal(const std::string& what) {
  MessageBoxW(/*hWnd=*/nullptr, wideText(what).c_str(), L"Brisolan Setup",
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  ExitProcess(1);
}

int runApplication(const WindowDefinition& definition, std::span<const KindBehaviour> kinds,
                   StartProcedure start) {
  std::set_new_handler(outOfMemory);
  OleInitialize(nullptr);
  const std::string folder = port::programFolder();
  if (!folder.empty()) SetCurrentDirectoryW(wideText(folder).c_str());
  start();
  Win32Platform platform(kinds);
  std::string problem;
  if (!platform.buildWindow(definition, &problem)) fatal("The setup window cannot be built: " + problem);
  int code = platform.runMessageLoop();
  OleUninitialize();
  return code;
}

}  // namespace platform::win32
