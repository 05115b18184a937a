// A path of the port's (code page 936, the Windows separator '\') in the
// host's form, for the POSIX port and the other POSIX files of port/.
#pragma once

#include <limits.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "port/characters.h"

namespace port {

// Every '\' character becomes '/'; a lead byte takes the byte after it
// along, so a trail byte 0x5C stays as it is.
class NativePath {
 public:
  explicit NativePath(const char* path) {
    if (path == nullptr) path = "";
    const std::size_t length = std::strlen(path);
    std::size_t out = 0;
    for (std::size_t in = 0; in < length;) {
      if (out + 2 >= sizeof(text_)) return;  // too long: ok() stays false
      if (characterLength(path, in, length) == 2) {
        text_[out++] = path[in++];
        text_[out++] = path[in++];
      } else {
        text_[out++] = path[in] == kSeparator ? '/' : path[in];
        ++in;
      }
    }
    text_[out] = '\0';
    length_ = out;
    ok_ = true;
  }

  bool ok() const { return ok_; }
  const char* get() const { return text_; }

  // Drops one trailing '/' unless the path is the root itself, and tells
  // whether it did; a trail byte 0x5C was never turned into '/', so it
  // cannot be dropped here.
  bool dropTrailingSeparator() {
    if (length_ <= 1 || text_[length_ - 1] != '/') return false;
    text_[--length_] = '\0';
    return true;
  }

 private:
  static constexpr char kSeparator = '\\';
  char text_[PATH_MAX] = {};
  std::size_t length_ = 0;
  bool ok_ = false;
};

}  // namespace port
