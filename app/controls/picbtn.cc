// PicBtn (push type): composed off screen on black, with the picture of the
// current state copied unscaled to the top-left corner and its caption, when
// it has one, drawn over it centred and fitted into the button less its
// margins, in the caption's colour and size. Its pictures are
// decoded once when the button is made and become device-dependent images
// on its first paint, so a change of state is one copy and never flickers.
// States normal, hover and pressed: the pointer over the button takes the
// mouse capture so that leaving it is seen; the left button released over
// it fires the click.
#include <array>

#include "app/controls/controls.h"
#include "app/controls/fitted_text.h"
#include "app/controls/stored_picture.h"
#include "platform/kinds.h"
#include "text_fit/text_places.h"

namespace app::controls {

using namespace platform;

PicBtnPicture picBtnPicture(PicBtnState state, bool enabled, PicBtnPictures present) {
  if (!enabled && present.disabled) return PicBtnPicture::kDisabled;
  if (state == PicBtnState::kHover && present.hover) return PicBtnPicture::kHover;
  if (state == PicBtnState::kPressed && present.pressed) return PicBtnPicture::kPressed;
  return present.normal ? PicBtnPicture::kNormal : PicBtnPicture::kNone;
}

namespace {

constexpr Colour kBlack = rgb(0, 0, 0);

// One of the button's pictures: decoded pixels until the screen image is made.
struct Slot {
  pictures::Picture decoded;
  std::unique_ptr<CanvasImage> image;

  bool present() const { return image != nullptr || !decoded.empty(); }
};

class PicBtn final : public ControlBehaviour {
 public:
  explicit PicBtn(const ElementState& button) {
    slots_[index(PicBtnPicture::kNormal)].decoded =
        decodeStoredPicture(button, picbtn_property::kNormalPicture);
    slots_[index(PicBtnPicture::kHover)].decoded =
        decodeStoredPicture(button, picbtn_property::kHoverPicture);
    slots_[index(PicBtnPicture::kPressed)].decoded =
        decodeStoredPicture(button, picbtn_property::kPressedPicture);
    slots_[index(PicBtnPicture::kDisabled)].decoded =
        decodeStoredPicture(button, picbtn_property::kDisabledPicture);
  }

  void paint(Canvas& canvas, const ElementState& button) override {
    canvas.fill({0, 0, canvas.width(), canvas.height()}, kBlack);
    PicBtnPictures present{slot(PicBtnPicture::kNormal).present(), slot(PicBtnPicture::kHover).present(),
                           slot(PicBtnPicture::kPressed).present(),
                           slot(PicBtnPicture::kDisabled).present()};
    PicBtnPicture chosen = picBtnPicture(state_, !button.disabled, present);
    if (chosen != PicBtnPicture::kNone) paintPicture(canvas, slot(chosen));
    paintCaption(canvas, button);
  }

  void paintPicture(Canvas& canvas, Slot& picture) {
    if (picture.image == nullptr) {
      picture.image = canvas.makeImage(pixelsOf(picture.decoded));
      if (picture.image == nullptr) {
        // No screen image to be had: draw the pixels themselves this time.
        const pictures::Picture& decoded = picture.decoded;
        canvas.drawPixels(pixelsOf(decoded), {0, 0, decoded.width, decoded.height});
        return;
      }
      picture.decoded = {};  // the image holds them now
    }
    canvas.drawImage(*picture.image, 0, 0);
  }

  static void paintCaption(Canvas& canvas, const ElementState& button) {
    const std::string caption = button.text(picbtn_property::kCaption);
    if (caption.empty()) return;
    const std::int32_t size = button.integer(picbtn_property::kCaptionSize);
    const text_fit::FitBox box = text_fit::captionBox(canvas.width(), canvas.height(), size);
    TextLayout layout{HorizontalAlign::kAlignCentre, VerticalAlign::kAlignCentre, false, 0, 0, size};
    drawFittedText(canvas, {text_fit::kCaptionMargin, 0, box.width, box.height}, caption,
                   button.colour(picbtn_property::kCaptionColour), layout);
  }

  Reaction react(const InputEvent& event, const ElementState& button) override {
    switch (event.type) {
      case InputType::kPointerMove:
        if (event.inside) {
          return change(event.leftHeld ? PicBtnState::kPressed : PicBtnState::kHover,
                        Capture::kTake);
        }
        return movedOff(event);
      case InputType::kPointerLeave:
        return movedOff(event);
      case InputType::kLeftDown:
        if (!event.inside) return movedOff(event);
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
  static std::size_t index(PicBtnPicture picture) { return static_cast<std::size_t>(picture); }
  Slot& slot(PicBtnPicture picture) { return slots_[index(picture)]; }

  // Off the button: normal again; the capture goes unless a button is held.
  Reaction movedOff(const InputEvent& event) {
    return change(PicBtnState::kNormal, event.anyHeld ? Capture::kKeep : Capture::kRelease);
  }

  Reaction change(PicBtnState next, Capture capture) {
    bool redraw = next != state_;
    state_ = next;
    return {redraw, capture, false, {}};
  }

  PicBtnState state_ = PicBtnState::kNormal;
  std::array<Slot, 5> slots_;  // by PicBtnPicture; kNone stays empty
};

}  // namespace

std::unique_ptr<ControlBehaviour> makePicBtn(const ElementState& button) {
  return std::make_unique<PicBtn>(button);
}

}  // namespace app::controls
