// Resolving a path on Windows: GetFullPathNameW.
#include <windows.h>

#include "port/full_path.h"
#include "port/wide_text.h"

namespace port {

std::optional<std::string> fullPath(const std::string& path) {
  WideText wide;
  if (path.empty() || !wideFromCodePage936(path, &wide)) return std::nullopt;
  wchar_t resolved[MAX_PATH * 2];
  const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(std::size(resolved)),
                                        resolved, /*lpFilePart=*/nullptr);
  // On success the length leaves out the terminator; when the buffer is too small it is the size
  // needed, terminator included. A length reaching the capacity therefore means that resolved
  // holds no usable path.
  if (length == 0 || length >= std::size(resolved)) return std::nullopt;
  std::string text;
  if (!codePage936FromWide(WideView(resolved, length), &text)) return std::nullopt;
  return text;
}

}  // namespace port
