#include <windows.h>

#include "port/own_program_file.h"
#include "port/port.h"
#include "port/wide_text.h"

namespace port {

std::string programPath() {
  wchar_t path[kMaxPath] = {};
  const DWORD length = GetModuleFileNameW(/*hModule=*/nullptr, path, kMaxPath);
  // A path that does not fit comes back cut to kMaxPath characters (no
  // terminator on Windows XP), which names some other file or none.
  if (length == 0 || length >= kMaxPath) return {};
  std::string text;
  if (codePage936FromWide(WideView(path, length), &text) && text.size() < kMaxPath) return text;
  // In a folder whose name code page 936 cannot hold (or too long in it),
  // the short (8.3) path names the same file in letters it has.
  wchar_t shortPath[kMaxPath] = {};
  const DWORD shortLength = GetShortPathNameW(path, shortPath, kMaxPath);
  if (shortLength == 0 || shortLength >= kMaxPath ||
      !codePage936FromWide(WideView(shortPath, shortLength), &text) || text.size() >= kMaxPath) {
    return {};
  }
  return text;
}

std::string programFolder() { return folderOfPath(programPath()); }

}  // namespace port
