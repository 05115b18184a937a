// Whether a resolved path stays inside a folder (see full_path.h).
#include "port/full_path.h"

#include "port/characters.h"
#include "port/windows_names.h"

namespace port {

bool resolvesInside(const std::string& inner, const std::string& folder) {
  const std::optional<std::string> resolvedInner = fullPath(inner);
  const std::optional<std::string> resolvedFolder = fullPath(folder);
  if (!resolvedInner || !resolvedFolder) return false;
  std::string prefix = windowsNameKey(*resolvedFolder);
  // Without the closing separator, "C:\App" would also match "C:\Application\x"; a root such as
  // "C:\" already ends with one.
  if (!endsWithSeparator(prefix)) prefix.push_back('\\');
  const std::string key = windowsNameKey(*resolvedInner);
  // The strict size comparison rules out the folder itself, even when it is written with a
  // trailing separator.
  return key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace port
