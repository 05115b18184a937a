// Whether a resolved path stays inside a folder (see full_path.h).
#include "port/full_path.h"

#include "port/characters.h"
#include "port/windows_names.h"

namespace port {
namespace {

// True when the text's last character is '\' (not a trail byte 0x5C).
bool endsWithSeparator(const std::string& text) {
  bool last = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = codePage936CharacterLength(text.data(), at, text.size());
    last = length == 1 && text[at] == '\\';
    at += length;
  }
  return last;
}

}  // namespace

bool resolvesInside(const std::string& inner, const std::string& folder) {
  const std::optional<std::string> resolvedInner = fullPath(inner);
  const std::optional<std::string> resolvedFolder = fullPath(folder);
  if (!resolvedInner || !resolvedFolder) return false;
  std::string prefix = windowsNameKey(*resolvedFolder);
  if (!endsWithSeparator(prefix)) prefix.push_back('\\');
  const std::string key = windowsNameKey(*resolvedInner);
  return key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace port
