// The embedded pictures by number, for callers that go through all of them.
#include "app/pictures/embedded_pictures.h"

namespace pictures {
namespace {

struct Entry {
  std::span<const std::uint8_t> bytes;
  const char* fileName;
};

// In the order of EmbeddedPicture.
constexpr Entry kEntries[kEmbeddedPictureCount] = {
    {kFinishPicture, "finish.jpg"},
    {kInstallPicture, "install.jpg"},
    {kInstallHoverPicture, "install_hover.jpg"},
    {kClosePicture, "close.jpg"},
    {kCloseHoverPicture, "close_hover.jpg"},
    {kLogoPicture, "logo.png"},
};

const Entry& entry(EmbeddedPicture picture) { return kEntries[static_cast<int>(picture)]; }

}  // namespace

std::span<const std::uint8_t> embeddedPictureBytes(EmbeddedPicture picture) {
  return entry(picture).bytes;
}

const char* embeddedPictureFileName(EmbeddedPicture picture) { return entry(picture).fileName; }

}  // namespace pictures
