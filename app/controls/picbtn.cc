// PicBtn (push type): composed off screen on black, with the picture of the
// current state on top (pictures come with the drawing of pictures; without
// one the button is black). States normal, hover and pressed: the pointer
// over the button takes the mouse capture so that leaving it is seen; the
// left button released over it fires the click.
#include "app/controls/controls.h"
#include "platform/kinds.h"

namespace app::controls {

using namespace platform;

namespace {

constexpr Colour kBlack = rgb(0, 0, 0);

class PicBtn final : public ControlBehaviour {
 public:
  void paint(Canvas& canvas, const ElementState&) override {
    canvas.fill({0, 0, canvas.width(), canvas.height()}, kBlack);
  }

  Reaction react(const InputEvent& event, const ElementState& button) override {
    switch (event.type) {
      case InputType::kPointerMove:
        if (event.inside) {
          return change(event.leftHeld ? PicBtnState::kPressed : PicBtnState::kHover,
                        Capture::kTake);
        }
        if (state_ == PicBtnState::kNormal) return {};
        return change(PicBtnState::kNormal, event.anyHeld ? Capture::kKeep : Capture::kRelease);
      case InputType::kLeftDown:
        if (button.disabled) return {};
        return change(PicBtnState::kPressed, Capture::kTake);
      case InputType::kLeftUp: {
        bool clicked = event.inside && !button.disabled;
        Reaction reaction = change(clicked ? PicBtnState::kNormal : state_, Capture::kRelease);
        reaction.click = clicked;
        return reaction;
      }
      case InputType::kCaptureLost:
        return change(PicBtnState::kNormal, Capture::kKeep);
      default:
        return {};
    }
  }

 private:
  Reaction change(PicBtnState next, Capture capture) {
    bool redraw = next != state_;
    state_ = next;
    return {redraw, capture, false};
  }

  PicBtnState state_ = PicBtnState::kNormal;
};

}  // namespace

std::unique_ptr<ControlBehaviour> makePicBtn(const ElementState&) { return std::make_unique<PicBtn>(); }

}  // namespace app::controls
