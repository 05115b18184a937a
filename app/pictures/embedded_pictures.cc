// Byte spans over the pictures that embedded_pictures.S places in read-only data.
#include "app/pictures/embedded_pictures.h"

#include <cstddef>

#define BRISOLAN_PICTURE_SYMBOLS(name)                     \
  extern "C" const std::uint8_t brisolan_picture_##name##_start[]; \
  extern "C" const std::uint8_t brisolan_picture_##name##_end[];

BRISOLAN_PICTURE_SYMBOLS(finish)
BRISOLAN_PICTURE_SYMBOLS(install)
BRISOLAN_PICTURE_SYMBOLS(install_hover)
BRISOLAN_PICTURE_SYMBOLS(close)
BRISOLAN_PICTURE_SYMBOLS(close_hover)
BRISOLAN_PICTURE_SYMBOLS(logo)

namespace pictures {
namespace {

struct Entry {
  const std::uint8_t* start;
  const std::uint8_t* end;
  const char* fileName;
};

// In the order of EmbeddedPicture.
const Entry kEntries[kEmbeddedPictureCount] = {
    {brisolan_picture_finish_start, brisolan_picture_finish_end, "finish.jpg"},
    {brisolan_picture_install_start, brisolan_picture_install_end, "install.jpg"},
    {brisolan_picture_install_hover_start, brisolan_picture_install_hover_end, "install_hover.jpg"},
    {brisolan_picture_close_start, brisolan_picture_close_end, "close.jpg"},
    {brisolan_picture_close_hover_start, brisolan_picture_close_hover_end, "close_hover.jpg"},
    {brisolan_picture_logo_start, brisolan_picture_logo_end, "logo.png"},
};

const Entry& entry(EmbeddedPicture picture) { return kEntries[static_cast<int>(picture)]; }

}  // namespace

std::span<const std::uint8_t> embeddedPictureBytes(EmbeddedPicture picture) {
  const Entry& e = entry(picture);
  return {e.start, static_cast<std::size_t>(e.end - e.start)};
}

const char* embeddedPictureFileName(EmbeddedPicture picture) { return entry(picture).fileName; }

}  // namespace pictures
