#include <windows.h>

#include "port/port.h"
#include "port/program_folder.h"

namespace port {

std::string programPath() {
  char path[kMaxPath] = {};
  const DWORD length = GetModuleFileNameA(/*hModule=*/nullptr, path, kMaxPath);
  // A path that does not fit comes back cut to kMaxPath bytes (no terminator
  // on Windows XP), which names some other file or none.
  if (length == 0 || length >= kMaxPath) return {};
  return std::string(path, length);
}

std::string programFolder() { return folderOfPath(programPath()); }

}  // namespace port
