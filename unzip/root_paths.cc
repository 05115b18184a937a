// Directory creation under the root directory. Paths are read by characters
// (a lead byte and the byte after it are one): no trail byte is taken for a
// separator, a dot of "..", or a drive's colon.
#include "unzip/root_paths.h"

#include <cstring>

#include "port/characters.h"
#include "port/port.h"

namespace unzip {
namespace {

using port::characterLength;
using port::singleByteAt;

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
  std::size_t dotsBefore = 0;  // '.' characters right before the current one
  std::size_t number = 0;      // the current character's place, from 0
  for (std::size_t at = 0; at < length; at += characterLength(path, at, length), ++number) {
    const char c = singleByteAt(path, at, length);
    if (isSeparator(c) && (number == 0 || dotsBefore >= 2)) return false;
    if (c == ':' && number == 1) return false;
    dotsBefore = c == '.' ? dotsBefore + 1 : 0;
  }
  return true;
}

std::ptrdiff_t directoryPartLength(const char* path) {
  const std::size_t length = std::strlen(path);
  std::ptrdiff_t last = -1;
  for (std::size_t at = 0; at < length; at += characterLength(path, at, length)) {
    if (isSeparator(singleByteAt(path, at, length))) last = static_cast<std::ptrdiff_t>(at);
  }
  return last;
}

void createBelowRoot(const char* root, const char* path, std::size_t length) {
  for (std::size_t at = 0; at < length; at += characterLength(path, at, length)) {
    if (isSeparator(singleByteAt(path, at, length))) createJoined(root, path, at);
  }
  createJoined(root, path, length);
}

}  // namespace unzip
