#include "port/links_on_path.h"

#include <cstdint>

#include "port/port.h"

namespace port {
namespace {

constexpr char kSeparator = '\\';

// Bytes taken by the character at `at`: 2 for a lead byte with a byte after
// it, otherwise 1.
std::size_t characterLength(const std::string& text, std::size_t at) {
  return isLeadByte(static_cast<std::uint8_t>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// The position just past the `count`-th separator character at or after
// `start`, or the text's length when there are fewer.
std::size_t pastSeparators(const std::string& text, std::size_t start, int count) {
  for (std::size_t at = start; at < text.size();) {
    const std::size_t length = characterLength(text, at);
    at += length;
    if (length == 1 && text[at - 1] == kSeparator && --count == 0) return at;
  }
  return text.size();
}

}  // namespace

std::size_t rootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') {
    return path.size() >= 3 && path[2] == kSeparator ? 3 : 2;
  }
  if (path.rfind("\\\\", 0) == 0) return pastSeparators(path, 2, 2);  // \\server\share\ .
  return 0;
}

std::optional<std::string> firstLinkOnPath(const std::string& path, std::size_t from,
                                           const IsLinkQuery& isLink) {
  bool endsWithSeparator = false;
  for (std::size_t at = 0; at < path.size();) {
    const std::size_t length = characterLength(path, at);
    endsWithSeparator = length == 1 && path[at] == kSeparator;
    if (endsWithSeparator && at > from && isLink(path.substr(0, at).c_str())) {
      return path.substr(0, at);
    }
    at += length;
  }
  if (!endsWithSeparator && path.size() > from && isLink(path.c_str())) return path;
  return std::nullopt;
}

}  // namespace port
