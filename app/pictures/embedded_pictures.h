// The setup window's pictures as the program carries them: the committed
// files of app/assets, stored whole in read-only data for the life of the
// program (never copied or freed). Each is a constant span, so a constexpr
// window definition can hold it; decode them with pictures::decodePicture.
#pragma once

#include <cstdint>
#include <span>

#include "app/pictures/embedded_picture_sizes.h"  // generated from the files' sizes

// Placed by embedded_pictures.S, which checks each size against its file.
extern "C" {
extern const std::uint8_t brisolan_picture_finish[BRISOLAN_PICTURE_FINISH_SIZE];
extern const std::uint8_t brisolan_picture_install[BRISOLAN_PICTURE_INSTALL_SIZE];
extern const std::uint8_t brisolan_picture_install_hover[BRISOLAN_PICTURE_INSTALL_HOVER_SIZE];
extern const std::uint8_t brisolan_picture_close[BRISOLAN_PICTURE_CLOSE_SIZE];
extern const std::uint8_t brisolan_picture_close_hover[BRISOLAN_PICTURE_CLOSE_HOVER_SIZE];
extern const std::uint8_t brisolan_picture_logo[BRISOLAN_PICTURE_LOGO_SIZE];
}

namespace pictures {

// finishButton, normal: JPEG 220 x 80, baseline with restart markers.
inline constexpr std::span<const std::uint8_t> kFinishPicture{brisolan_picture_finish};
// installButton, normal and hover: JPEG 250 x 50, progressive.
inline constexpr std::span<const std::uint8_t> kInstallPicture{brisolan_picture_install};
inline constexpr std::span<const std::uint8_t> kInstallHoverPicture{brisolan_picture_install_hover};
// closeButton, normal and hover: JPEG 35 x 20, baseline with restart markers.
inline constexpr std::span<const std::uint8_t> kClosePicture{brisolan_picture_close};
inline constexpr std::span<const std::uint8_t> kCloseHoverPicture{brisolan_picture_close_hover};
// logoPicture: PNG 300 x 52, RGBA.
inline constexpr std::span<const std::uint8_t> kLogoPicture{brisolan_picture_logo};

enum class EmbeddedPicture { kFinish, kInstall, kInstallHover, kClose, kCloseHover, kLogo };
inline constexpr int kEmbeddedPictureCount = 6;

// The picture's file bytes (a JPEG or PNG file, whole): one of the spans above.
std::span<const std::uint8_t> embeddedPictureBytes(EmbeddedPicture picture);

// The file the picture was made as ("finish.jpg", ...), for messages and tests.
const char* embeddedPictureFileName(EmbeddedPicture picture);

}  // namespace pictures
