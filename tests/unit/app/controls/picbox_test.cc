// PicBox: the logo blended against the box's own background, and the
// background alone when the picture cannot be decoded.
#include "app/controls/controls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "app/controls/pixels.h"
#include "app/pictures/embedded_pictures.h"
#include "app/pictures/picture.h"
#include "control_test_support.h"

namespace app::controls_test {
namespace {

using namespace app::controls;

TEST_F(ControlsTest, PicBoxBlendsTheLogoAgainstItsOwnBackground) {
  pictures::Picture logo;
  ASSERT_EQ(pictures::decodePicture(
                pictures::embeddedPictureBytes(pictures::EmbeddedPicture::kLogo), logo),
            pictures::PICTURE_OK);
  // Blended against whatever colour the box draws as its background: its
  // own, or the button face the default colour stands for.
  for (Colour stored : {rgb(47, 47, 47), kDefaultColour}) {
    ElementState box = element(kLogoPicture);
    box.values[picbox_property::kBackgroundColour] = Value::colour(stored);
    Colour background = stored == kDefaultColour ? rgb(1, 2, 3) : stored;
    auto control = makePicBox(box);
    for (int paint = 0; paint < 2; ++paint) {  // the same on every redraw
      RecordingCanvas canvas(303, 72);
      control->paint(canvas, box);
      ASSERT_EQ(canvas.calls.size(), 2u);
      EXPECT_EQ(canvas.calls[0].what, "fill");
      EXPECT_EQ(canvas.calls[0].area, (Rect{0, 0, 303, 72}));
      EXPECT_EQ(canvas.calls[0].colour, background);
      EXPECT_EQ(canvas.calls[1].what, "pixels");
      EXPECT_EQ(canvas.calls[1].area, (Rect{0, 0, 300, 52}));
      const std::vector<std::uint32_t>& drawn = canvas.calls[1].pixels;
      ASSERT_EQ(drawn.size(), logo.pixels.size());
      int transparent = 0, opaque = 0, partial = 0;
      for (std::size_t i = 0; i < drawn.size(); ++i) {
        std::uint32_t alpha = logo.pixels[i] >> 24;
        ASSERT_EQ(drawn[i], blendPixel(logo.pixels[i], background)) << i;
        if (alpha == 0) ++transparent;
        if (alpha == 255) ++opaque;
        if (alpha != 0 && alpha != 255) ++partial;
        if (alpha == 255) {
          ASSERT_EQ(drawn[i], logo.pixels[i]);
        }
        if (alpha == 0) {
          ASSERT_EQ(drawn[i], 0xFF000000u | (std::uint32_t{redOf(background)} << 16) |
                                  (std::uint32_t{greenOf(background)} << 8) | blueOf(background));
        }
      }
      // The logo has all three kinds of pixel, so each rule above was used.
      EXPECT_GT(transparent, 0);
      EXPECT_GT(opaque, 0);
      EXPECT_GT(partial, 0);
    }
  }
}

TEST_F(ControlsTest, PicBoxWithoutAPictureShowsItsBackground) {
  ElementState box = element(kLogoPicture);
  std::span<const std::uint8_t> logo =
      pictures::embeddedPictureBytes(pictures::EmbeddedPicture::kLogo);
  for (std::span<const std::uint8_t> bytes : {logo.first(logo.size() - 40), logo.first(0)}) {
    box.values[picbox_property::kPicture] = Value{ValueType::kBytes, 0, {}, bytes};
    RecordingCanvas canvas(303, 72);
    makePicBox(box)->paint(canvas, box);
    ASSERT_EQ(canvas.calls.size(), 1u) << bytes.size();
    EXPECT_EQ(canvas.calls[0].colour, rgb(47, 47, 47));
  }
}

}  // namespace
}  // namespace app::controls_test
