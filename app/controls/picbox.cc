// PicBox: the background colour; the border is the OS window's frame (its
// client area lies inside it), so only the client area is painted here.
#include "app/controls/controls.h"
#include "platform/kinds.h"

namespace app::controls {

using namespace platform;

namespace {

class PicBox final : public ControlBehaviour {
 public:
  void paint(Canvas& canvas, const ElementState& box) override {
    canvas.fill({0, 0, canvas.width(), canvas.height()},
                backgroundColour(canvas, box.colour(picbox_property::kBackgroundColour)));
  }
};

}  // namespace

std::unique_ptr<ControlBehaviour> makePicBox(const ElementState&) { return std::make_unique<PicBox>(); }

}  // namespace app::controls
