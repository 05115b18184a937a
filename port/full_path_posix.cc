// Resolving a path on POSIX: by its text, as Windows does it, with '/' and
// '\' both separators (read by characters) and the current directory in
// front of a relative path.
#include <unistd.h>

#include <vector>

#include "port/characters.h"
#include "port/full_path.h"

namespace port {

std::optional<std::string> fullPath(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::string whole = path;
  if (path[0] != '/' && path[0] != '\\') {
    char current[4096];
    if (getcwd(current, sizeof current) == nullptr) return std::nullopt;
    whole = std::string(current) + "/" + path;
  }
  std::vector<std::string> components;
  std::string component;
  const auto endComponent = [&] {
    if (component == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!component.empty() && component != ".") {
      components.push_back(component);
    }
    component.clear();
  };
  for (std::size_t at = 0; at < whole.size();) {
    const std::size_t length = codePage936CharacterLength(whole.data(), at, whole.size());
    if (length == 1 && (whole[at] == '/' || whole[at] == '\\')) {
      endComponent();
    } else {
      component.append(whole, at, length);
    }
    at += length;
  }
  endComponent();
  std::string resolved;
  for (const std::string& part : components) resolved += "\\" + part;
  return resolved.empty() ? std::string("\\") : resolved;
}

}  // namespace port
