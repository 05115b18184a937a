// The program's run from start to end, and the report of fatal conditions.
#include <ole2.h>

#include <new>

#include "platform/win32/win32_platform.h"
#include "port/characters.h"
#include "port/port.h"

namespace platform::win32 {
namespace {

// The folder of the program's own file, character by character so that a
// double-byte character's trail byte 0x5C is not taken for a separator.
std::string programFolder() {
  char path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameA(/*hModule=*/nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::size_t cut = std::string::npos;
  for (std::size_t at = 0; at < length; at += port::characterLength(path, at, length)) {
    if (port::singleByteAt(path, at, length) == '\\') cut = at;
  }
  if (cut == std::string::npos) return {};
  // A drive root keeps its backslash: "C:\".
  return std::string(path, cut == 2 ? 3 : cut);
}

void outOfMemory() { fatal("Memory could not be had."); }

}  // namespace

void fatal(const std::string& what) {
  MessageBoxA(/*hWnd=*/nullptr, what.c_str(), "Brisolan Setup",
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  ExitProcess(1);
}

int runApplication(const WindowDefinition& definition, std::span<const KindBehaviour> kinds,
                   StartProcedure start) {
  std::set_new_handler(outOfMemory);
  OleInitialize(nullptr);
  std::string folder = programFolder();
  if (!folder.empty()) SetCurrentDirectoryA(folder.c_str());
  start();
  Win32Platform platform(kinds);
  std::string problem;
  if (!platform.buildWindow(definition, &problem)) fatal("The setup window cannot be built: " + problem);
  int code = platform.runMessageLoop();
  OleUninitialize();
  return code;
}

}  // namespace platform::win32
