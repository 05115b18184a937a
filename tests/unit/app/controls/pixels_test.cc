// The pixel arithmetic of pictures: the alpha blend at its edges and where a
// picture box puts its picture.
#include "app/controls/pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace app::controls {
namespace {

using platform::Rect;
using platform::rgb;

TEST(Blend, ChannelAtTheAlphaEdges) {
  struct Case {
    int value, alpha, background, expected;
  } cases[] = {
      {200, 0, 47, 47},     // fully transparent: the background
      {200, 255, 47, 200},  // opaque: the pixel
      {255, 1, 0, 1},       // 255/255
      {0, 1, 255, 254},     // 255 * 254 / 255
      {100, 1, 200, 199},   // (100 + 200 * 254) / 255 = 199.6: floored
      {255, 254, 0, 254},
      {0, 254, 255, 1},
      {100, 254, 200, 100},  // (100 * 254 + 200) / 255 = 100.4
      {0, 128, 47, 23},      // 47 * 127 / 255 = 23.4
  };
  for (const Case& c : cases) {
    EXPECT_EQ(blendChannel(static_cast<std::uint8_t>(c.value), static_cast<std::uint8_t>(c.alpha),
                           static_cast<std::uint8_t>(c.background)),
              c.expected)
        << c.value << " a=" << c.alpha << " over " << c.background;
  }
}

// A rounding error at the extremes would give 254 for white over white (or
// wrap past 255); the exact form stays put at every alpha.
TEST(Blend, SameValueOverItselfStaysItselfAtEveryAlpha) {
  for (int alpha = 0; alpha <= 255; ++alpha) {
    for (int value : {0, 1, 47, 128, 254, 255}) {
      auto v = static_cast<std::uint8_t>(value);
      ASSERT_EQ(blendChannel(v, static_cast<std::uint8_t>(alpha), v), value) << "alpha " << alpha;
    }
  }
}

TEST(Blend, PixelChannelsMeetTheBackgroundsChannels) {
  // Half-opaque red over blue: red 255 * 128 / 255, blue 255 * 127 / 255.
  EXPECT_EQ(blendPixel(0x80FF0000u, rgb(0, 0, 255)), 0xFF80007Fu);
  // Alpha 255 is left exactly as it is; alpha 0 shows the background.
  EXPECT_EQ(blendPixel(0xFF123456u, rgb(47, 47, 47)), 0xFF123456u);
  EXPECT_EQ(blendPixel(0x00123456u, rgb(10, 20, 30)), 0xFF0A141Eu);

  std::vector<std::uint32_t> out{1, 2, 3, 4, 5};
  const std::uint32_t picture[] = {0x00FFFFFFu, 0xFF000000u};
  blendPicture(picture, rgb(47, 47, 47), out);
  EXPECT_EQ(out, (std::vector<std::uint32_t>{0xFF2F2F2Fu, 0xFF000000u}));
}

TEST(PictureArea, FollowsTheDisplayMode) {
  struct Case {
    int mode, boxWidth, boxHeight, width, height;
    Rect expected;
  } cases[] = {
      {0, 303, 72, 300, 52, {0, 0, 300, 52}},      // the logo: natural size, top-left
      {0, 20, 10, 300, 52, {0, 0, 300, 52}},       // larger than the box: cut by it
      {7, 303, 72, 300, 52, {0, 0, 300, 52}},      // an unknown mode draws as mode 0
      {1, 303, 72, 300, 52, {0, 0, 303, 72}},      // stretched
      {2, 303, 72, 100, 50, {101, 11, 100, 50}},   // centred
      {2, 100, 100, 400, 200, {0, 25, 100, 50}},   // wider: shrunk to the width
      {2, 100, 100, 200, 400, {25, 0, 50, 100}},   // taller: shrunk to the height
      {2, 100, 100, 1000, 1, {0, 49, 100, 1}},     // never thinner than a pixel
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pictureArea(c.mode, c.boxWidth, c.boxHeight, c.width, c.height), c.expected)
        << "mode " << c.mode << " " << c.width << "x" << c.height << " in " << c.boxWidth << "x"
        << c.boxHeight;
  }
}

}  // namespace
}  // namespace app::controls
