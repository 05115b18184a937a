// PicBox: the background colour, then the picture where the display mode
// puts it. The picture is decoded once when the box is made; at each redraw
// its pixels are blended against the box's own background (what lies under
// the box plays no part) and drawn. The border is the OS window's frame
// (its client area lies inside it), so only the client area is painted here.
#include <vector>

#include "app/controls/controls.h"
#include "app/controls/pixels.h"
#include "app/controls/stored_picture.h"
#include "platform/kinds.h"

namespace app::controls {

using namespace platform;

namespace {

class PicBox final : public ControlBehaviour {
 public:
  explicit PicBox(const ElementState& box)
      : picture_(decodeStoredPicture(box, picbox_property::kPicture)) {}

  void paint(Canvas& canvas, const ElementState& box) override {
    Colour background = backgroundColour(canvas, box.colour(picbox_property::kBackgroundColour));
    canvas.fill({0, 0, canvas.width(), canvas.height()}, background);
    if (picture_.empty()) return;
    std::vector<std::uint32_t> shown;
    blendPicture(picture_.pixels, background, shown);
    Rect area = pictureArea(box.integer(picbox_property::kDisplayMode), canvas.width(),
                            canvas.height(), picture_.width, picture_.height);
    canvas.drawPixels({picture_.width, picture_.height, shown}, area);
  }

 private:
  pictures::Picture picture_;  // decoded pixels, straight alpha
};

}  // namespace

std::unique_ptr<ControlBehaviour> makePicBox(const ElementState& box) {
  return std::make_unique<PicBox>(box);
}

}  // namespace app::controls
