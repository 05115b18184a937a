// PicBtn: which picture each state shows, the state machine that follows the
// pointer, and the black fill when its pictures cannot be decoded.
#include "app/controls/controls.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/pictures/embedded_pictures.h"
#include "app/pictures/picture.h"
#include "control_test_support.h"

namespace app::controls_test {
namespace {

using namespace app::controls;

// Tests the button in layers: picBtnPicture as a pure choice from state, enabled flag and
// available pictures, then whole controls driven by events and paints. In the control tests an
// event goes to react, whose Reaction is checked for redraw, capture and click, and shown then
// paints and names the picture by comparing pixels. Controls keep their state from one event to
// the next, so steps must run in order on one control. RecordingCanvas also counts the images
// made, which shows whether paints reuse them.
TEST(PicBtnPictureChoice, StatePictureElseNormalAndDisabledFirst) {
  using P = PicBtnPicture;
  using S = PicBtnState;
  constexpr PicBtnPictures kAll{true, true, true, true};
  constexpr PicBtnPictures kNormalAndHover{true, true, false, false};  // installButton, closeButton
  constexpr PicBtnPictures kNormalOnly{true, false, false, false};     // finishButton
  constexpr PicBtnPictures kNothing{false, false, false, false};       // nothing decoded
  struct Case {
    S state;
    bool enabled;
    PicBtnPictures present;
    P expected;
  } cases[] = {
      {S::kNormal, true, kAll, P::kNormal},          {S::kHover, true, kAll, P::kHover},
      {S::kPressed, true, kAll, P::kPressed},        {S::kHover, false, kAll, P::kDisabled},
      {S::kHover, true, kNormalAndHover, P::kHover}, {S::kPressed, true, kNormalAndHover, P::kNormal},
      {S::kHover, false, kNormalAndHover, P::kHover},  // no disabled picture: as when enabled
      {S::kHover, true, kNormalOnly, P::kNormal},    {S::kPressed, true, kNormalOnly, P::kNormal},
      {S::kHover, true, kNothing, P::kNone},
  };
  // The choice runs in order: the disabled picture if the button is disabled and has one, else the
  // state's own picture, else the normal one, else kNone. So a disabled hover gives kDisabled with
  // kAll but kHover with kNormalAndHover, and a press with kNormalAndHover falls back to kNormal.
  for (const Case& c : cases) {
    EXPECT_EQ(picBtnPicture(c.state, c.enabled, c.present), c.expected)
        << static_cast<int>(c.state) << " enabled " << c.enabled;
  }
}

// The pixels of one of the setup window's pictures, decoded.
std::vector<std::uint32_t> decoded(pictures::EmbeddedPicture which) {
  pictures::Picture picture;
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so does not
  // compile in a function that returns one.
  EXPECT_EQ(pictures::decodePicture(pictures::embeddedPictureBytes(which), picture),
            pictures::PICTURE_OK);
  return picture.pixels;
}

// What a paint of `control` shows: "black" for the fill alone (and any
// caption), else "I1", "I2", ... by the drawn image's pixels.
std::string shown(ControlBehaviour& control, const ElementState& button,
                  RecordingCanvas& canvas) {
  using pictures::EmbeddedPicture;
  canvas.calls.clear();
  control.paint(canvas, button);
  EXPECT_GE(canvas.calls.size(), 1u);
  EXPECT_EQ(canvas.calls[0].what, "fill");
  EXPECT_EQ(canvas.calls[0].colour, rgb(0, 0, 0));
  EXPECT_EQ(canvas.calls[0].area, (Rect{0, 0, button.geometry.width, button.geometry.height}));
  if (canvas.calls.size() == 1 || canvas.calls[1].what == "text") return "black";
  EXPECT_EQ(canvas.calls[1].what, "image");
  EXPECT_EQ(canvas.calls[1].area.left, 0);
  EXPECT_EQ(canvas.calls[1].area.top, 0);
  const std::pair<const char*, EmbeddedPicture> names[] = {
      {"F", EmbeddedPicture::kFinish}, {"I1", EmbeddedPicture::kInstall},
      {"I2", EmbeddedPicture::kInstallHover}, {"C1", EmbeddedPicture::kClose},
      {"C2", EmbeddedPicture::kCloseHover}};
  for (const auto& [name, which] : names) {
    if (canvas.calls[1].pixels == decoded(which)) return name;
  }
  return "an unknown picture";
}

// Pointer events in turn on a fresh installButton, with what each must do.
struct Step {
  // One event and what it must cause; `picture` is a name as returned by shown.
  InputEvent event;
  bool redraw;
  Capture capture;
  bool click;
  const char* picture;  // what the next paint shows
};
struct Scenario {
  const char* name;
  bool disabled;
  // Played in order on one control, so each expectation depends on the steps before it.
  std::vector<Step> steps;
};

TEST_F(ControlsTest, PicBtnStateMachineFollowsThePointer) {
  using enum InputType;
  const Capture take = Capture::kTake, keep = Capture::kKeep, release = Capture::kRelease;
  // Capture is taken on events over an enabled button, kept while the button is held outside it,
  // and released on button-up or on leaving with nothing held. Redraw follows a change of state,
  // not of picture: in "dragged off and back", moving off and returning both ask for a redraw
  // although I1 is shown throughout. A lost capture answers kKeep, as there is nothing left to
  // release.
  const Scenario scenarios[] = {
      {"rests on it, then leaves", false,
       {{pointer(kPointerMove, true), true, take, false, "I2"},
        {pointer(kPointerMove, true), false, take, false, "I2"},
        {pointer(kPointerMove, false), true, release, false, "I1"}}},
      {"pressed and released over it", false,
       {{pointer(kPointerMove, true), true, take, false, "I2"},
        {pointer(kLeftDown, true, true), true, take, false, "I1"},  // no pressed picture
        {pointer(kPointerMove, true, true), false, take, false, "I1"},
        {pointer(kLeftUp, true), true, release, true, "I1"},  // normal again, then the click
        {pointer(kPointerMove, true), true, take, false, "I2"}}},
      {"dragged off and released elsewhere", false,
       {{pointer(kPointerMove, true), true, take, false, "I2"},
        {pointer(kLeftDown, true, true), true, take, false, "I1"},
        {pointer(kPointerMove, false, true), true, keep, false, "I1"},  // still held: kept
        {pointer(kPointerLeave, false, true), false, keep, false, "I1"},
        {pointer(kLeftUp, false), false, release, false, "I1"}}},
      {"dragged off and back, released over it", false,
       {{pointer(kLeftDown, true, true), true, take, false, "I1"},
        {pointer(kPointerMove, false, true), true, keep, false, "I1"},
        {pointer(kPointerMove, true, true), true, take, false, "I1"},
        {pointer(kLeftUp, true), true, release, true, "I1"}}},
      {"left without a move off it", false,
       {{pointer(kPointerMove, true), true, take, false, "I2"},
        {pointer(kPointerLeave, false), true, release, false, "I1"}}},
      {"another window takes the capture", false,
       {{pointer(kPointerMove, true), true, take, false, "I2"},
        {{kCaptureLost}, true, keep, false, "I1"}}},
      {"disabled: pressing and releasing fire nothing", true,
       {{pointer(kLeftDown, true, true), false, keep, false, "I1"},
        {pointer(kLeftUp, true), false, release, false, "I1"}}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    // A fresh copy and a new control for each scenario, so neither the disabled flag nor a
    // leftover hover or press carries over.
    ElementState button = element(kInstallButton);
    button.disabled = scenario.disabled;
    auto control = makePicBtn(button);
    RecordingCanvas canvas(250, 50);
    // Before any event the normal picture shows, in the disabled scenario too, since this button
    // has no disabled picture to prefer.
    EXPECT_EQ(shown(*control, button, canvas), "I1");
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
      const Step& step = scenario.steps[i];
      SCOPED_TRACE("step " + std::to_string(i + 1));
      Reaction reaction = control->react(step.event, button);
      EXPECT_EQ(reaction.redraw, step.redraw);
      EXPECT_EQ(reaction.capture, step.capture);
      EXPECT_EQ(reaction.click, step.click);
      EXPECT_EQ(shown(*control, button, canvas), step.picture);
    }
  }
}

TEST_F(ControlsTest, PicBtnPicturesPerButtonAndImagesMadeOnce) {
  RecordingCanvas canvas(35, 20);
  const ElementState& close = element(kCloseButton);
  auto closeButton = makePicBtn(close);
  EXPECT_EQ(shown(*closeButton, close, canvas), "C1");
  closeButton->react(pointer(InputType::kPointerMove, true), close);
  EXPECT_EQ(shown(*closeButton, close, canvas), "C2");
  closeButton->react(pointer(InputType::kPointerMove, false), close);
  EXPECT_EQ(shown(*closeButton, close, canvas), "C1");
  // Three paints made two images: the return to C1 reused the first one.
  EXPECT_EQ(canvas.imagesMade, 2);  // C1 and C2, each once

  const ElementState& finish = element(kFinishButton);
  auto finishButton = makePicBtn(finish);
  // A canvas of its own, so its image count starts from zero.
  RecordingCanvas finishCanvas(220, 80);
  EXPECT_EQ(shown(*finishButton, finish, finishCanvas), "F");
  // With only a normal picture, hovering, pressing, clicking and leaving all fall back to it. Five
  // paints, counting the one above, therefore need one image.
  for (InputEvent event : {pointer(InputType::kPointerMove, true),
                           pointer(InputType::kLeftDown, true, true),
                           pointer(InputType::kLeftUp, true), pointer(InputType::kPointerLeave, false)}) {
    finishButton->react(event, finish);
    EXPECT_EQ(shown(*finishButton, finish, finishCanvas), "F");
  }
  EXPECT_EQ(finishCanvas.imagesMade, 1);
}

TEST_F(ControlsTest, PicBtnWithoutItsPicturesShowsBlack) {
  // The hover picture cut short, the normal one not a picture at all.
  ElementState button = element(kInstallButton);
  std::span<const std::uint8_t> hover = pictures::embeddedPictureBytes(
      pictures::EmbeddedPicture::kInstallHover);
  // Static storage, because the Value below views these bytes instead of holding a copy.
  static const std::uint8_t kNotAPicture[] = {'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'};
  button.values[picbtn_property::kHoverPicture] =
      Value{ValueType::kBytes, 0, {}, hover.first(hover.size() / 2)};
  button.values[picbtn_property::kNormalPicture] = Value{ValueType::kBytes, 0, {}, kNotAPicture};
  auto control = makePicBtn(button);
  RecordingCanvas canvas(250, 50);
  EXPECT_EQ(shown(*control, button, canvas), "black");
  control->react(pointer(InputType::kPointerMove, true), button);
  EXPECT_EQ(shown(*control, button, canvas), "black");
  // Pictures that fail to decode never reach makeImage, even after the hover.
  EXPECT_EQ(canvas.imagesMade, 0);

  // Only the hover picture missing: hovering shows the normal one.
  button.values[picbtn_property::kNormalPicture] = Value::fromSetting(
      *findSetting(element(kInstallButton).definition->settings, picbtn_property::kNormalPicture));
  // A new control starts outside hover, so the move below is a real change of state; the hover
  // picture is still the truncated one.
  auto normalOnly = makePicBtn(button);
  normalOnly->react(pointer(InputType::kPointerMove, true), button);
  EXPECT_EQ(shown(*normalOnly, button, canvas), "I1");
}

// The captions: drawn over the picture in every state, in white, centred
// within the margins at the caption's size; the close button has none.
TEST_F(ControlsTest, PicBtnCaptionIsDrawnOverThePictureInEveryState) {
  const ElementState& install = element(kInstallButton);
  auto control = makePicBtn(install);
  RecordingCanvas canvas(250, 50);
  const auto paintsItsCaption = [&] {
    canvas.calls.clear();
    control->paint(canvas, install);
    ASSERT_EQ(canvas.calls.size(), 3u);
    EXPECT_EQ(canvas.calls[1].what, "image");
    const RecordingCanvas::Call& caption = canvas.calls[2];
    EXPECT_EQ(caption.what, "text");
    EXPECT_EQ(caption.text, install.text(picbtn_property::kCaption));
    EXPECT_FALSE(caption.text.empty());
    EXPECT_EQ(caption.colour, rgb(255, 255, 255));
    EXPECT_EQ(caption.area, (Rect{8, 0, 234, 50}));
    EXPECT_EQ(caption.layout.horizontal, HorizontalAlign::kAlignCentre);
    EXPECT_EQ(caption.layout.vertical, VerticalAlign::kAlignCentre);
    EXPECT_EQ(caption.layout.size, 20);
  };
  {
    SCOPED_TRACE("normal");
    paintsItsCaption();
  }
  // Each state painted after the event that brings it: hover, then pressed.
  for (InputEvent event : {pointer(InputType::kPointerMove, true), pointer(InputType::kLeftDown, true, true)}) {
    SCOPED_TRACE(event.type == InputType::kPointerMove ? "hover" : "pressed");
    control->react(event, install);
    paintsItsCaption();
  }
  const ElementState& close = element(kCloseButton);
  auto closeButton = makePicBtn(close);
  RecordingCanvas closeCanvas(35, 20);
  closeButton->paint(closeCanvas, close);
  EXPECT_FALSE(closeCanvas.calls.empty()) << "the close button paints";
  for (const RecordingCanvas::Call& call : closeCanvas.calls) EXPECT_NE(call.what, "text");
}

}  // namespace
}  // namespace app::controls_test
