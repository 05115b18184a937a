/*
 * Both functions step through a path by whole characters; rootLength yields a length that can
 * serve as firstLinkOnPath's `from`, so the root is not queried.
 */
#include "port/links_on_path.h"

#include "port/characters.h"

namespace port {
namespace {

constexpr char kSeparator = '\\';

// The position just past the `count`-th separator character at or after
// `start`, or the text's length when there are fewer.
std::size_t pastSeparators(const std::string& text, std::size_t start, int count) {
  for (std::size_t at = start; at < text.size();) {
    const bool separator = singleByteAt(text.data(), at, text.size()) == kSeparator;
    at += characterLength(text.data(), at, text.size());
    if (separator && --count == 0) return at;
  }
  return text.size();
}

}  // namespace

std::size_t rootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') {
    return path.size() >= 3 && path[2] == kSeparator ? 3 : 2;
  }
  // In "\\server\share\x" the separators at 8 and 14 are counted, giving 15; with fewer, the whole
  // path is root.
  if (path.rfind("\\\\", 0) == 0) return pastSeparators(path, 2, 2);  // \\server\share\ .
  return 0;
}

std::optional<std::string> firstLinkOnPath(const std::string& path, std::size_t from,
                                           const IsLinkQuery& isLink) {
  bool endsWithSeparator = false;
  // Starts at 0, not at `from`, because an offset inside a double-byte character would put later
  // steps out of phase.
  for (std::size_t at = 0; at < path.size(); at += characterLength(path.data(), at, path.size())) {
    endsWithSeparator = singleByteAt(path.data(), at, path.size()) == kSeparator;
    if (endsWithSeparator && at > from && isLink(path.substr(0, at).c_str())) {
      return path.substr(0, at);
    }
  }
  // After a final separator, the loop has already handled the path without it.
  if (!endsWithSeparator && path.size() > from && isLink(path.c_str())) return path;
  return std::nullopt;
}

}  // namespace port
