// The eight bytes every PNG file starts with, by which an icon image and a
// logo are told to be PNGs.
#pragma once

#include <string_view>

namespace maker {

inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

inline bool startsAsPng(std::string_view bytes) {
  return bytes.substr(0, kPngSignature.size()) == kPngSignature;
}

}  // namespace maker
