// The pixel arithmetic of drawing pictures, kept free of any drawing system:
// alpha blending a picture against a background colour, and where a picture
// box puts its picture.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/definition.h"

namespace app::controls {

// One colour channel of a pixel with straight alpha `alpha` laid over the
// channel `background`: floor(value * alpha / 255 + background * (1 - alpha / 255)),
// computed exactly in integers, so it always lies in 0..255.
std::uint8_t blendChannel(std::uint8_t value, std::uint8_t alpha, std::uint8_t background);

// A 0xAARRGGBB pixel laid over `background` (0x00BBGGRR, a real colour): a
// pixel with alpha 255 comes back unchanged, any other gets each channel
// blended and alpha 255.
std::uint32_t blendPixel(std::uint32_t pixel, platform::Colour background);

// Every pixel of `pixels` blended over `background` into `out` (resized to fit).
void blendPicture(std::span<const std::uint32_t> pixels, platform::Colour background,
                  std::vector<std::uint32_t>& out);

// Where a PicBox of `boxWidth` x `boxHeight` draws a picture of
// `pictureWidth` x `pictureHeight` in display mode `mode`: 0 natural size at
// the top-left corner (also for unknown modes), 1 stretched over the box,
// 2 centred and, when larger than the box, shrunk to fit with its aspect
// ratio kept (never smaller than 1 pixel).
platform::Rect pictureArea(std::int32_t mode, std::int32_t boxWidth, std::int32_t boxHeight,
                           std::int32_t pictureWidth, std::int32_t pictureHeight);

}  // namespace app::controls
