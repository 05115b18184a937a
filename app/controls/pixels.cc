/*
 * Turns pictures with transparency into opaque pixels and works out the rectangle they are drawn
 * in. blendPicture applies blendPixel to a whole picture, and that in turn uses blendChannel for
 * each colour; pictureArea is independent of them. Nothing is kept between calls, so they can come
 * in any order.
 */
#include "app/controls/pixels.h"

#include <algorithm>

namespace app::controls {

using platform::Colour;
using platform::Rect;

std::uint8_t blendChannel(std::uint8_t value, std::uint8_t alpha, std::uint8_t background) {
  // value * a / 255 + background * (255 - a) / 255 as one fraction: its
  // floor is at most (255 * 255) / 255.
  unsigned sum = unsigned{value} * alpha + unsigned{background} * (255u - alpha);
  // Dividing once, after adding, avoids losing a fraction twice: value 200, alpha 128, background
  // 100 gives (25600 + 12700) / 255 = 150, while two separate divisions would give 100 + 49 = 149.
  return static_cast<std::uint8_t>(sum / 255u);
}

std::uint32_t blendPixel(std::uint32_t pixel, Colour background) {
  auto alpha = static_cast<std::uint8_t>(pixel >> 24);
  if (alpha == 255) return pixel;
  // The pixel has red in bits 16 to 23 but the background colour has it in the low byte, so the
  // pixel's shifts must not be used on the background.
  std::uint32_t red = blendChannel(static_cast<std::uint8_t>(pixel >> 16), alpha,
                                   platform::redOf(background));
  std::uint32_t green = blendChannel(static_cast<std::uint8_t>(pixel >> 8), alpha,
                                     platform::greenOf(background));
  std::uint32_t blue = blendChannel(static_cast<std::uint8_t>(pixel), alpha,
                                    platform::blueOf(background));
  return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

void blendPicture(std::span<const std::uint32_t> pixels, Colour background,
                  std::vector<std::uint32_t>& out) {
  out.resize(pixels.size());
  std::transform(pixels.begin(), pixels.end(), out.begin(),
                 [background](std::uint32_t pixel) { return blendPixel(pixel, background); });
}

Rect pictureArea(std::int32_t mode, std::int32_t boxWidth, std::int32_t boxHeight,
                 std::int32_t pictureWidth, std::int32_t pictureHeight) {
  if (mode == 1) return {0, 0, boxWidth, boxHeight};
  // Besides unknown modes, this keeps zero picture sizes away from the divisions below.
  if (mode != 2 || pictureWidth <= 0 || pictureHeight <= 0) {
    return {0, 0, pictureWidth, pictureHeight};
  }
  std::int64_t width = pictureWidth;
  std::int64_t height = pictureHeight;
  // Shrinks only, never enlarges. A 400 x 200 picture in a 100 x 100 box compares 100 * 200 with
  // 100 * 400, so the width limits: the height becomes 200 * 100 / 400 = 50 and the area is {0,
  // 25, 100, 50}.
  if (width > boxWidth || height > boxHeight) {
    // The smaller of the two scales, boxWidth / width and boxHeight / height.
    if (std::int64_t{boxWidth} * height <= std::int64_t{boxHeight} * width) {
      // Uses the picture's original width, so it must run before the next line replaces it; the
      // 64-bit operands keep the product from overflowing.
      height = std::max<std::int64_t>(1, height * boxWidth / width);
      width = std::max<std::int32_t>(1, boxWidth);
    } else {
      width = std::max<std::int64_t>(1, width * boxHeight / height);
      height = std::max<std::int32_t>(1, boxHeight);
    }
  }
  auto w = static_cast<std::int32_t>(width);
  auto h = static_cast<std::int32_t>(height);
  return {(boxWidth - w) / 2, (boxHeight - h) / 2, w, h};
}

}  // namespace app::controls
