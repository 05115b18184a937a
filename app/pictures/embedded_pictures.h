// The setup window's pictures as the program carries them: the committed
// files of app/assets, stored whole in read-only data for the life of the
// program (never copied or freed). Decode them with pictures::decodePicture.
#pragma once

#include <cstdint>
#include <span>

namespace pictures {

enum class EmbeddedPicture {
  kFinish,        // finishButton, normal: JPEG 220 x 80, baseline with restart markers
  kInstall,       // installButton, normal: JPEG 250 x 50, progressive
  kInstallHover,  // installButton, hover: JPEG 250 x 50, progressive
  kClose,         // closeButton, normal: JPEG 35 x 20, baseline with restart markers
  kCloseHover,    // closeButton, hover: JPEG 35 x 20, baseline with restart markers
  kLogo,          // logoPicture: PNG 300 x 52, RGBA
};

inline constexpr int kEmbeddedPictureCount = 6;

// The picture's file bytes (a JPEG or PNG file, whole).
std::span<const std::uint8_t> embeddedPictureBytes(EmbeddedPicture picture);

// The file the picture was made as ("finish.jpg", ...), for messages and tests.
const char* embeddedPictureFileName(EmbeddedPicture picture);

}  // namespace pictures
