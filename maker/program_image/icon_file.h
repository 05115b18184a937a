// A .ico file read into its images, the form the image's icon resources
// take: each image's bytes become one RT_ICON resource, and the directory
// becomes the icon group (resource_section.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace maker {

struct IconImage {
  std::uint8_t width, height;  // 0 stands for 256
  std::uint8_t colourCount;    // 0 for 256 colours or more
  std::uint16_t planes;
  std::uint16_t bitCount;
  std::string bytes;           // a device-independent bitmap with its AND mask, or a PNG
};

struct IconFile {
  std::vector<IconImage> images;  // in the file's order
};

// The most images an icon file may hold here.
inline constexpr std::uint16_t kMostIconImages = 64;

// Reads `bytes` as an icon file: the header (reserved 0, type 1, 1 to
// kMostIconImages images), the 16-byte directory entries, each image lying
// inside the file and starting as a bitmap header (40 bytes or more, its
// width the entry's) or a PNG signature. False, with *why, otherwise.
bool readIconFile(const std::string& bytes, IconFile* icon, std::string* why);

}  // namespace maker
