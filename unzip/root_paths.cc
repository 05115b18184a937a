// Directory creation under the root directory. Separators are found by
// characters: the trail byte 0x5C of a double-byte character is not one.
#include "unzip/root_paths.h"

#include <cstring>
#include <string_view>

#include "port/port.h"

namespace unzip {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Creates root + path[0, length) when it fits.
void createJoined(const char* root, const char* path, std::size_t length) {
  char joined[port::kMaxPath];
  const std::size_t rootLength = std::strlen(root);
  if (length == 0 || rootLength + length + 1 > sizeof joined) return;
  std::memcpy(joined, root, rootLength);
  std::memcpy(joined + rootLength, path, length);
  joined[rootLength + length] = '\0';
  port::current().createDirectory(joined);
}

}  // namespace

bool staysBelowRoot(const char* path, std::size_t length) {
  const std::string_view text(path, length);
  if (!text.empty() && isSeparator(text[0])) return false;
  if (text.size() > 1 && text[1] == ':') return false;
  return text.find("../") == std::string_view::npos && text.find("..\\") == std::string_view::npos;
}

std::ptrdiff_t directoryPartLength(const char* path) {
  std::ptrdiff_t last = -1;
  for (std::ptrdiff_t i = 0; path[i] != '\0'; ++i) {
    if (port::isLeadByte(static_cast<std::uint8_t>(path[i])) && path[i + 1] != '\0') {
      ++i;
    } else if (isSeparator(path[i])) {
      last = i;
    }
  }
  return last;
}

void createBelowRoot(const char* root, const char* path, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (port::isLeadByte(static_cast<std::uint8_t>(path[i])) && i + 1 < length) {
      ++i;
    } else if (isSeparator(path[i])) {
      createJoined(root, path, i);
    }
  }
  createJoined(root, path, length);
}

}  // namespace unzip
