// Reads an icon file (see icon_file.h).
#include "maker/program_image/icon_file.h"


#include "maker/program_image/png_signature.h"
#include "port/little_endian.h"

namespace maker {
namespace {

inline constexpr std::size_t kHeaderSize = 6;
inline constexpr std::size_t kEntrySize = 16;
inline constexpr std::uint32_t kBitmapHeaderSize = 40;  // BITMAPINFOHEADER

bool refuse(std::string* why, const char* text) {
  *why = text;
  return false;
}

}  // namespace

bool readIconFile(const std::string& file, IconFile* icon, std::string* why) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  if (file.size() < kHeaderSize || port::le16At(bytes) != 0 || port::le16At(bytes + 2) != 1) {
    return refuse(why, "it does not start as an icon file does (reserved 0, type 1)");
  }
  const std::uint16_t count = port::le16At(bytes + 4);
  if (count == 0 || count > kMostIconImages) return refuse(why, "it holds no image, or more than 64");
  if (file.size() < kHeaderSize + kEntrySize * count) return refuse(why, "its directory is cut short");
  icon->images.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = bytes + kHeaderSize + kEntrySize * i;
    const std::uint32_t size = port::le32At(entry + 8);
    const std::uint32_t offset = port::le32At(entry + 12);
    if (size < kBitmapHeaderSize || offset > file.size() || size > file.size() - offset) {
      return refuse(why, "an image lies outside the file");
    }
    IconImage image{entry[0], entry[1], entry[2], port::le16At(entry + 4), port::le16At(entry + 6),
                    file.substr(offset, size)};
    const auto* data = reinterpret_cast<const std::uint8_t*>(image.bytes.data());
    const bool png = startsAsPng(image.bytes);
    const bool bitmap = port::le32At(data) >= kBitmapHeaderSize &&
                        port::le32At(data + 4) == (image.width == 0 ? 256u : image.width);
    if (!png && !bitmap) return refuse(why, "an image is neither a bitmap of the entry's width nor a PNG");
    icon->images.push_back(std::move(image));
  }
  return true;
}

}  // namespace maker
