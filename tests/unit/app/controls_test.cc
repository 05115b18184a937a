// The control kinds: their colour and layout choices, their reactions to
// input, and what their paint routines draw, on a recording canvas.
#include "app/controls/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/setup_window.h"
#include "platform/kinds.h"

namespace app {
namespace {

using namespace platform;
using namespace app::controls;

// Records what a paint routine draws.
class RecordingCanvas final : public Canvas {
 public:
  struct Call {
    std::string what;  // "fill" or "text"
    Rect area;
    Colour colour;
    std::string text;
    TextLayout layout;
  };
  RecordingCanvas(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}
  std::int32_t width() const override { return width_; }
  std::int32_t height() const override { return height_; }
  void fill(const Rect& area, Colour colour) override { calls.push_back({"fill", area, colour, {}, {}}); }
  void drawText(const Rect& area, std::string_view text, Colour colour, const TextLayout& layout) override {
    calls.push_back({"text", area, colour, std::string(text), layout});
  }
  Colour systemColour(SystemColour) override { return rgb(1, 2, 3); }
  std::vector<Call> calls;

 private:
  std::int32_t width_, height_;
};

class ControlsTest : public ::testing::Test {
 protected:
  ElementState& element(std::uint32_t id) { return *state_.find(id); }
  WindowState state_{setupWindow()};
};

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
  for (const Case& c : cases) {
    ButtonColours colours = superButtonColours(browse, c.hover, c.pressed, c.focused);
    EXPECT_EQ(colours.background, c.background) << c.hover << c.pressed << c.focused;
    EXPECT_EQ(colours.text, rgb(0, 0, 0));
  }
}

TEST_F(ControlsTest, LinkColourIsHoverThenVisitedThenNormal) {
  const ElementState& link = element(kPromoLink1);
  EXPECT_EQ(linkTextColour(link, false, false), rgb(255, 255, 0));
  EXPECT_EQ(linkTextColour(link, false, true), rgb(255, 255, 255));
  EXPECT_EQ(linkTextColour(link, true, true), rgb(255, 128, 0));
  EXPECT_EQ(linkText(link), "Tolvane");
  element(kPromoLink1).values[link_property::kCaption] = Value::ofText("");
  element(kPromoLink1).values[link_property::kWebAddress] = Value::ofText("http://x.example/");
  EXPECT_EQ(linkText(link), "http://x.example/");
}

TEST_F(ControlsTest, LabelPaintsItsFillThenOneLineOfCaption) {
  element(kPathLabel).values[label_property::kCaption] = Value::ofText("D:\\Brisolan");
  for (auto [id, background, text, horizontal] :
       {std::tuple{kPathLabel, rgb(255, 255, 255), rgb(0, 0, 0), HorizontalAlign::kAlignLeft},
        std::tuple{kHintLabel, rgb(47, 47, 47), rgb(255, 255, 255), HorizontalAlign::kAlignCentre}}) {
    const ElementState& label = element(id);
    RecordingCanvas canvas(label.geometry.width, label.geometry.height);
    makeLabel(label)->paint(canvas, label);
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].what, "fill");
    EXPECT_EQ(canvas.calls[0].area, (Rect{0, 0, label.geometry.width, label.geometry.height}));
    EXPECT_EQ(canvas.calls[0].colour, background);
    EXPECT_EQ(canvas.calls[1].what, "text");
    EXPECT_EQ(canvas.calls[1].colour, text);
    EXPECT_EQ(canvas.calls[1].layout.horizontal, horizontal);
    EXPECT_EQ(canvas.calls[1].layout.vertical, VerticalAlign::kAlignCentre);
    EXPECT_FALSE(canvas.calls[1].layout.wordWrap);
  }
  RecordingCanvas canvas(344, 24);
  makeLabel(element(kPathLabel))->paint(canvas, element(kPathLabel));
  EXPECT_EQ(canvas.calls[1].text, "D:\\Brisolan");
}

TEST_F(ControlsTest, PicBtnWithoutPicturesIsBlack) {
  const ElementState& button = element(kInstallButton);
  RecordingCanvas canvas(250, 50);
  makePicBtn(button)->paint(canvas, button);
  ASSERT_EQ(canvas.calls.size(), 1u);
  EXPECT_EQ(canvas.calls[0].colour, rgb(0, 0, 0));
}

Reaction move(ControlBehaviour& control, const ElementState& element, bool inside, bool left = false) {
  return control.react({InputType::kPointerMove, inside, left, left}, element);
}

TEST_F(ControlsTest, PicBtnClicksOnlyWhenReleasedOverIt) {
  const ElementState& button = element(kCloseButton);
  auto control = makePicBtn(button);
  Reaction entered = move(*control, button, true);
  EXPECT_TRUE(entered.redraw);
  EXPECT_EQ(entered.capture, Capture::kTake);  // to see the pointer leave
  EXPECT_TRUE(control->react({InputType::kLeftDown, true, true, true}, button).redraw);
  Reaction released = control->react({InputType::kLeftUp, true, false, false}, button);
  EXPECT_TRUE(released.click);
  EXPECT_EQ(released.capture, Capture::kRelease);

  // Pressed, dragged off and released elsewhere: nothing fires.
  control->react({InputType::kLeftDown, true, true, true}, button);
  Reaction draggedOff = move(*control, button, false, true);
  EXPECT_TRUE(draggedOff.redraw);
  EXPECT_EQ(draggedOff.capture, Capture::kKeep);  // a button is still held
  Reaction elsewhere = control->react({InputType::kLeftUp, false, false, false}, button);
  EXPECT_FALSE(elsewhere.click);
  EXPECT_EQ(elsewhere.capture, Capture::kRelease);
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
  InputEvent otherUp{InputType::kKeyUp};
  EXPECT_FALSE(control->react(otherUp, browse).click);

  control->react({InputType::kLeftDown, true, true, true}, browse);
  EXPECT_TRUE(control->react({InputType::kLeftUp, true, false, false}, browse).click);
  control->react({InputType::kLeftDown, true, true, true}, browse);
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
  EXPECT_EQ(canvas.calls[1].text, "\xe4\xaf\xc0\xc0");  // "浏览"
  EXPECT_EQ(canvas.calls[1].layout.horizontal, HorizontalAlign::kAlignCentre);
  EXPECT_EQ(canvas.calls[1].layout.vertical, VerticalAlign::kAlignCentre);

  // Pressed: the caption moves 1 pixel right and 1 down.
  control->react({InputType::kLeftDown, true, true, true}, browse);
  RecordingCanvas pressed(64, 24);
  control->paint(pressed, browse);
  EXPECT_EQ(pressed.calls[0].colour, rgb(216, 216, 0));
  EXPECT_EQ(pressed.calls[1].layout.shiftX, 1);
  EXPECT_EQ(pressed.calls[1].layout.shiftY, 1);
}

}  // namespace
}  // namespace app
