// setupkit's own folder on Windows: GetModuleFileNameA, cut at the last
// separator character by character (a trail byte 0x5C is no separator).
#include <windows.h>

#include "port/port.h"
#include "tools/setupkit/program_folder.h"

namespace setupkit {

std::string programFolder(const char* /*invokedAs*/) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::size_t cut = std::string::npos;
  for (DWORD i = 0; i < length; ++i) {
    if (port::isLeadByte(static_cast<std::uint8_t>(path[i])) && i + 1 < length) {
      ++i;
    } else if (path[i] == '\\' || path[i] == '/') {
      cut = i;
    }
  }
  return cut == std::string::npos ? std::string() : std::string(path, cut);
}

}  // namespace setupkit
