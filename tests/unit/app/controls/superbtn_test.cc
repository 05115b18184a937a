// SuperBtn, the flat browse button: its colours by pointer and focus, its
// clicks from the keyboard and the mouse, and its paint.
#include "app/controls/controls.h"

#include <gtest/gtest.h>

#include "control_test_support.h"

namespace app::controls_test {
namespace {

using namespace app::controls;

// Checks the colour choice as a pure function, then a control from makeSuperBtn through react and
// paint. The control remembers focus and press between events, so each test first sends the events
// that lead to the state it examines. A click needs a pair of events, down then up, and is
// reported on the second.
TEST_F(ControlsTest, SuperBtnColoursFollowPointerThenFocus) {
  const ElementState& browse = element(kBrowseButton);
  struct Case {
    bool hover, pressed, focused;
    Colour background;
  } cases[] = {
      {false, false, false, rgb(0, 136, 255)},  // no focus: the window is inactive
      {false, false, true, rgb(0, 128, 128)},   // the focus, as at start
      {true, false, true, rgb(216, 216, 0)},    // under the pointer
      {false, true, false, rgb(216, 216, 0)},   // pressed
  };
  // Hover or press beats focus, and focus beats the resting colour. The third case has both hover
  // and focus and gets the pointer's colour; the fourth shows that a press needs no hover.
  for (const Case& c : cases) {
    ButtonColours colours = superButtonColours(browse, c.hover, c.pressed, c.focused);
    EXPECT_EQ(colours.background, c.background) << c.hover << c.pressed << c.focused;
    EXPECT_EQ(colours.text, rgb(0, 0, 0));
  }
}

TEST_F(ControlsTest, SuperBtnClicksOnSpaceReleasedAndOnAMouseClick) {
  const ElementState& browse = element(kBrowseButton);
  auto control = makeSuperBtn(browse);
  control->react({InputType::kFocusGained}, browse);
  InputEvent spaceDown{InputType::kKeyDown};
  spaceDown.key = Key::kSpace;
  InputEvent spaceUp{InputType::kKeyUp};
  spaceUp.key = Key::kSpace;
  EXPECT_FALSE(control->react(spaceDown, browse).click);
  EXPECT_TRUE(control->react(spaceUp, browse).click);
  // The key is left at its default, which must not count as space.
  InputEvent otherUp{InputType::kKeyUp};
  EXPECT_FALSE(control->react(otherUp, browse).click);

  control->react({InputType::kLeftDown, true, true, true}, browse);
  EXPECT_TRUE(control->react({InputType::kLeftUp, true, false, false}, browse).click);
  control->react({InputType::kLeftDown, true, true, true}, browse);
  // Released outside the button, so the press ends without a click.
  EXPECT_FALSE(control->react({InputType::kLeftUp, false, false, false}, browse).click);
}

TEST_F(ControlsTest, SuperBtnPaintsTheFocusColourAndItsCaptionCentred) {
  const ElementState& browse = element(kBrowseButton);
  auto control = makeSuperBtn(browse);
  control->react({InputType::kFocusGained}, browse);
  RecordingCanvas canvas(64, 24);
  control->paint(canvas, browse);
  ASSERT_EQ(canvas.calls.size(), 2u);
  EXPECT_EQ(canvas.calls[0].colour, rgb(0, 128, 128));
  // Two characters of two bytes each in GBK; the caption reaches the canvas in that encoding, not
  // as UTF-8.
  EXPECT_EQ(canvas.calls[1].text, "\xe4\xaf\xc0\xc0");  // "浏览"
  EXPECT_EQ(canvas.calls[1].layout.horizontal, HorizontalAlign::kAlignCentre);
  EXPECT_EQ(canvas.calls[1].layout.vertical, VerticalAlign::kAlignCentre);

  // Pressed: the caption moves 1 pixel right and 1 down.
  control->react({InputType::kLeftDown, true, true, true}, browse);
  // A second canvas, because calls accumulate and indices 0 and 1 must belong to this paint.
  RecordingCanvas pressed(64, 24);
  control->paint(pressed, browse);
  EXPECT_EQ(pressed.calls[0].colour, rgb(216, 216, 0));
  EXPECT_EQ(pressed.calls[1].layout.shiftX, 1);
  EXPECT_EQ(pressed.calls[1].layout.shiftY, 1);
}

}  // namespace
}  // namespace app::controls_test
