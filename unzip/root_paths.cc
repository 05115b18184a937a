// Directory creation under the root directory. Paths are read by characters
// (a lead byte and the byte after it are one): no trail byte is taken for a
// separator, a dot of "..", or a drive's colon.
#include "unzip/root_paths.h"

#include <cstdint>
#include <cstring>

#include "port/port.h"

namespace unzip {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Bytes taken by the character at path[at] of a text of `length` bytes: 2 for
// a lead byte with a byte after it, otherwise 1 (a lead byte at the end
// stands alone).
std::size_t characterLength(const char* path, std::size_t at, std::size_t length) {
  return port::isLeadByte(static_cast<std::uint8_t>(path[at])) && at + 1 < length ? 2 : 1;
}

// The character at path[at] when it is a single byte, else '\0' (no
// double-byte character is a separator, a dot or a colon).
char singleByteAt(const char* path, std::size_t at, std::size_t length) {
  return characterLength(path, at, length) == 1 ? path[at] : '\0';
}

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
