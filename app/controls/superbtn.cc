// SuperBtn (flat style): a fill and a centred caption (fitted into the
// button) in the colours of its state, the caption shifted by the press style while pressed; no border or
// focus rectangle. A left click over it, or Space pressed and released
// while it has the focus, fires the click.
#include "app/controls/controls.h"
#include "app/controls/fitted_text.h"
#include "platform/kinds.h"

namespace app::controls {

using namespace platform;
namespace sb = superbtn_property;

ButtonColours superButtonColours(const ElementState& button, bool hover, bool pressed,
                                 bool focused) {
  // Tested before focus, so a focused button still changes colour under the pointer.
  if (hover || pressed) return {button.colour(sb::kBkColorIn), button.colour(sb::kFgColorIn)};
  if (focused) return {button.colour(sb::kBkColorFocus), button.colour(sb::kFgColorFocus)};
  return {button.colour(sb::kBkColorOut), button.colour(sb::kFgColorOut)};
}

namespace {

class SuperBtn final : public ControlBehaviour {
 public:
  void paint(Canvas& canvas, const ElementState& button) override {
    Rect all{0, 0, canvas.width(), canvas.height()};
    bool pressed = mousePressed_ || spacePressed_;
    ButtonColours colours = superButtonColours(button, hover_, pressed, focused_);
    canvas.fill(all, backgroundColour(canvas, colours.background));
    TextLayout layout{HorizontalAlign::kAlignCentre, VerticalAlign::kAlignCentre, true, 0, 0};
    if (pressed) {
      bool downOnly = button.integer(sb::kPressStyle) == 1;
      layout.shiftX = downOnly ? 0 : 1;
      layout.shiftY = downOnly ? 2 : 1;
    }
    drawFittedText(canvas, all, button.text(sb::kCaption), colours.text, layout);
  }

  Reaction react(const InputEvent& event, const ElementState& button) override {
    switch (event.type) {
      case InputType::kPointerMove:
        // Moves that do not cross the button's edge change nothing and ask for no redraw.
        if (event.inside == hover_) return {};
        hover_ = event.inside;
        return {true, Capture::kKeep, false, {}};
      case InputType::kPointerLeave:
        if (!hover_) return {};
        hover_ = false;
        return {true, Capture::kKeep, false, {}};
      case InputType::kLeftDown:
        if (button.disabled) return {};
        mousePressed_ = true;
        // With the capture taken, a release off the button still arrives here and ends the press.
        return {true, Capture::kTake, false, {}};
      case InputType::kLeftUp: {
        // Worked out before the flag is cleared: a click needs a press that began on this button,
        // a release over it, and the button still enabled. Dragging off before letting go cancels
        // it.
        bool clicked = mousePressed_ && event.inside && !button.disabled;
        mousePressed_ = false;
        return {true, Capture::kRelease, clicked, {}};
      }
      case InputType::kCaptureLost:
        // A normal release has already cleared the flag, so losing the capture after it causes no
        // second redraw.
        if (!mousePressed_) return {};
        mousePressed_ = false;
        return {true, Capture::kKeep, false, {}};
      case InputType::kKeyDown:
        // A held key repeats its key-down; the repeats are dropped because the press is already
        // recorded.
        if (event.key != Key::kSpace || spacePressed_) return {};
        spacePressed_ = true;
        return {true, Capture::kKeep, false, {}};
      case InputType::kKeyUp: {
        // A Space release whose press was not recorded here, such as one begun while another
        // control had the focus, fires nothing.
        if (event.key != Key::kSpace || !spacePressed_) return {};
        spacePressed_ = false;
        // The pressed look ends in either case, but a button disabled while Space was held gives
        // no click.
        return {true, Capture::kKeep, !button.disabled, {}};
      }
      case InputType::kFocusGained:
      case InputType::kFocusLost:
        focused_ = event.type == InputType::kFocusGained;
        // Drops a Space press left unfinished when the focus goes, so a later key-up cannot fire a
        // click.
        if (!focused_) spacePressed_ = false;
        return {true, Capture::kKeep, false, {}};
      case InputType::kAddressOpened:
        return {};
    }
    return {};
  }

 private:
  bool hover_ = false;
  bool mousePressed_ = false;
  bool spacePressed_ = false;
  bool focused_ = false;
};

}  // namespace

std::unique_ptr<ControlBehaviour> makeSuperBtn(const ElementState&) {
  return std::make_unique<SuperBtn>();
}

}  // namespace app::controls
