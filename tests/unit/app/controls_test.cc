// The control kinds: their colour and layout choices, their reactions to
// input, and what their paint routines draw, on a recording canvas.
#include "app/controls/controls.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/pixels.h"
#include "app/pictures/embedded_pictures.h"
#include "app/pictures/picture.h"
#include "app/setup_window.h"
#include "platform/kinds.h"

namespace app {
namespace {

using namespace platform;
using namespace app::controls;

// Records what a paint routine draws.
class RecordingCanvas final : public Canvas {
 public:
  // One canvas call as the tests read it back. `what` is "fill", "text", "image" or "pixels".
  // Members that a kind does not use stay empty or 0, so an "image" entry has colour 0 and no
  // text.
  struct Call {
    std::string what;  // "fill" or "text"
    Rect area;
    Colour colour;
    std::string text;
    TextLayout layout;
    std::vector<std::uint32_t> pixels;  // "image", "pixels": what was drawn
  };
  // An image that keeps a copy of its pixels.
  struct RecordedImage final : CanvasImage {
    // Copies the pixels out of the view, so a later drawImage can record them whatever has become
    // of the storage behind the view.
    explicit RecordedImage(const PixelView& view)
        : width_(view.width), height_(view.height), pixels(view.pixels.begin(), view.pixels.end()) {}
    std::int32_t width() const override { return width_; }
    std::int32_t height() const override { return height_; }
    std::int32_t width_, height_;
    std::vector<std::uint32_t> pixels;
  };
  // The size is only reported back to the paint routine. Nothing is clipped to it, so `calls`
  // holds each area just as the routine passed it.
  RecordingCanvas(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}
  std::int32_t width() const override { return width_; }
  std::int32_t height() const override { return height_; }
  void fill(const Rect& area, Colour colour) override { calls.push_back({"fill", area, colour, {}, {}, {}}); }
  void drawText(const Rect& area, std::string_view text, Colour colour, const TextLayout& layout) override {
    // The text is copied because a string_view may refer to a buffer that is gone by the time the
    // test looks at it.
    calls.push_back({"text", area, colour, std::string(text), layout, {}});
  }
  // One answer for every system colour. The PicBox test counts on this: a box with the default
  // colour must fill with rgb(1, 2, 3).
  Colour systemColour(SystemColour) override { return rgb(1, 2, 3); }
  std::unique_ptr<CanvasImage> makeImage(const PixelView& pixels) override {
    // Counted so that a test can tell an image that is kept between paints from one that is built
    // again on each paint.
    ++imagesMade;
    return std::make_unique<RecordedImage>(pixels);
  }
  void drawImage(const CanvasImage& image, std::int32_t x, std::int32_t y) override {
    // The cast is valid only for images that came from makeImage of this class. A control must
    // therefore not be handed an image of another kind of canvas.
    const auto& recorded = static_cast<const RecordedImage&>(image);
    calls.push_back({"image", {x, y, image.width(), image.height()}, 0, {}, {}, recorded.pixels});
  }
  void drawPixels(const PixelView& pixels, const Rect& area) override {
    // The inner braces hold two iterators and so pick the vector's range constructor, which copies
    // the pixels.
    calls.push_back({"pixels", area, 0, {}, {}, {pixels.pixels.begin(), pixels.pixels.end()}});
  }
  // In drawing order. The tests rely on it: entry 0 is the background fill and entry 1, if there
  // is one, the content on top.
  std::vector<Call> calls;
  int imagesMade = 0;

 private:
  std::int32_t width_, height_;
};

// GoogleTest builds a new fixture object for each test, so `state_` starts from setupWindow() each
// time and a property written by one test is not seen by the next.
class ControlsTest : public ::testing::Test {
 protected:
  // Returns a reference into `state_`: writing through it changes the fixture's window, while a
  // test that stores the result in a plain ElementState works on a copy. The result of find is
  // used unchecked, so `id` must be a control of the setup window.
  ElementState& element(std::uint32_t id) { return *state_.find(id); }
  WindowState state_{setupWindow()};
};

TEST_F(ControlsTest, SuperBtnColoursFollowPointerThenFocus) {
  const ElementState& browse = element(kBrowseButton);
  // One row for each rule of precedence. The third row has both the pointer and the focus and
  // expects the pointer's colour, so hover goes before focus. The last row shows that being
  // pressed is enough without hover.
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
    // The three flags are printed as digits on a failure: 101 is the row with pointer and focus.
    EXPECT_EQ(colours.background, c.background) << c.hover << c.pressed << c.focused;
    EXPECT_EQ(colours.text, rgb(0, 0, 0));
  }
}

TEST_F(ControlsTest, LinkColourIsHoverThenVisitedThenNormal) {
  const ElementState& link = element(kPromoLink1);
  // The flags are hover, then visited. The third call sets both and still expects the hover
  // colour, which fixes the order of precedence.
  EXPECT_EQ(linkTextColour(link, false, false), rgb(255, 255, 0));
  EXPECT_EQ(linkTextColour(link, false, true), rgb(255, 255, 255));
  EXPECT_EQ(linkTextColour(link, true, true), rgb(255, 128, 0));
  EXPECT_EQ(linkText(link), "Tolvane");
  // With an empty caption the web address stands in as the text. `link` refers to the same element
  // that is written here, so the next linkText(link) sees both changes.
  element(kPromoLink1).values[link_property::kCaption] = Value::ofText("");
  element(kPromoLink1).values[link_property::kWebAddress] = Value::ofText("http://x.example/");
  EXPECT_EQ(linkText(link), "http://x.example/");
}

TEST_F(ControlsTest, LabelPaintsItsFillThenOneLineOfCaption) {
  element(kPathLabel).values[label_property::kCaption] = Value::ofText("D:\\Brisolan");
  // The two rows differ in colours and in alignment, so a label that ignored its own properties
  // and used fixed ones would fail on one of them. Both tuples must have the same type, or the
  // braced list would not compile.
  for (auto [id, background, text, horizontal] :
       {std::tuple{kPathLabel, rgb(255, 255, 255), rgb(0, 0, 0), HorizontalAlign::kAlignLeft},
        std::tuple{kHintLabel, rgb(47, 47, 47), rgb(255, 255, 255), HorizontalAlign::kAlignCentre}}) {
    const ElementState& label = element(id);
    RecordingCanvas canvas(label.geometry.width, label.geometry.height);
    makeLabel(label)->paint(canvas, label);
    // ASSERT rather than EXPECT, since the lines below index both entries and must not run on a
    // shorter list.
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
  // Only the path label was given a caption by this test, so its text is checked apart from the
  // loop, on a canvas of its own.
  RecordingCanvas canvas(344, 24);
  makeLabel(element(kPathLabel))->paint(canvas, element(kPathLabel));
  EXPECT_EQ(canvas.calls[1].text, "D:\\Brisolan");
}

// ---- PicBtn -------------------------------------------------------------------------------

TEST(PicBtnPictureChoice, StatePictureElseNormalAndDisabledFirst) {
  using P = PicBtnPicture;
  using S = PicBtnState;
  // The first flag stands for the normal picture and the second for the hover picture, as the next
  // two constants show.
  constexpr PicBtnPictures kAll{true, true, true, true};
  constexpr PicBtnPictures kNormalAndHover{true, true, false, false};  // installButton, closeButton
  constexpr PicBtnPictures kNormalOnly{true, false, false, false};     // finishButton
  constexpr PicBtnPictures kNothing{false, false, false, false};       // nothing decoded
  // Each row asks for one picture with a given set present. A missing state picture falls back to
  // the normal one: pressed with only normal and hover present gives kNormal, not kHover. With no
  // pictures at all the answer is kNone.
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
  for (const Case& c : cases) {
    // The state is cast for the message because a scoped enum has no stream output of its own.
    EXPECT_EQ(picBtnPicture(c.state, c.enabled, c.present), c.expected)
        << static_cast<int>(c.state) << " enabled " << c.enabled;
  }
}

// The pixels of one of the setup window's pictures, decoded.
std::vector<std::uint32_t> decoded(pictures::EmbeddedPicture which) {
  pictures::Picture picture;
  // EXPECT, not ASSERT: a failing ASSERT returns without a value, which does not compile in a
  // function that returns a vector.
  EXPECT_EQ(pictures::decodePicture(pictures::embeddedPictureBytes(which), picture),
            pictures::PICTURE_OK);
  return picture.pixels;
}

// What a paint of `control` shows: "black" for the fill alone, else "I1",
// "I2", ... by the drawn image's pixels.
std::string shown(ControlBehaviour& control, const ElementState& button,
                  RecordingCanvas& canvas) {
  using pictures::EmbeddedPicture;
  // Cleared so that entries 0 and 1 belong to this paint. `imagesMade` is left alone, so callers
  // can count images over several paints on the same canvas.
  canvas.calls.clear();
  control.paint(canvas, button);
  EXPECT_GE(canvas.calls.size(), 1u);
  EXPECT_EQ(canvas.calls[0].what, "fill");
  EXPECT_EQ(canvas.calls[0].colour, rgb(0, 0, 0));
  EXPECT_EQ(canvas.calls[0].area, (Rect{0, 0, button.geometry.width, button.geometry.height}));
  // A fill with nothing after it means that the control found no picture to draw.
  if (canvas.calls.size() == 1) return "black";
  EXPECT_EQ(canvas.calls[1].what, "image");
  EXPECT_EQ(canvas.calls[1].area.left, 0);
  EXPECT_EQ(canvas.calls[1].area.top, 0);
  const std::pair<const char*, EmbeddedPicture> names[] = {
      {"F", EmbeddedPicture::kFinish}, {"I1", EmbeddedPicture::kInstall},
      {"I2", EmbeddedPicture::kInstallHover}, {"C1", EmbeddedPicture::kClose},
      {"C2", EmbeddedPicture::kCloseHover}};
  for (const auto& [name, which] : names) {
    // A picture is recognised by comparing its whole pixel list, not by which property it came
    // from. The first match wins, so the names tell pictures apart only as long as their pixels
    // differ.
    if (canvas.calls[1].pixels == decoded(which)) return name;
  }
  // An unmatched picture comes back as text, so the caller's comparison fails with a readable
  // message.
  return "an unknown picture";
}

// `left` fills both the third and the fourth member of the event. A release therefore passes
// false, as the button is already up when it arrives.
InputEvent pointer(InputType type, bool inside, bool left = false) {
  return {type, inside, left, left, Key::kOther};
}

// Pointer events in turn on a fresh installButton, with what each must do.
struct Step {
  // The event goes to react(). The next three members are compared with the Reaction it returns,
  // and `picture` with a paint made right after it.
  InputEvent event;
  bool redraw;
  Capture capture;
  bool click;
  const char* picture;  // what the next paint shows
};
// The steps of a scenario build on each other: each starts from the state the one before it left
// in the control, so moving or removing one changes what the later ones should expect.
struct Scenario {
  const char* name;
  bool disabled;
  std::vector<Step> steps;
};

// Checks the reaction and the picture after each event. A redraw may be expected while the picture
// stays I1, because this button has no pressed picture and so looks the same pressed and normal.
// After a click the button shows I1 with the pointer still over it, and the next move brings I2
// back.
TEST_F(ControlsTest, PicBtnStateMachineFollowsThePointer) {
  using enum InputType;
  // kTake is expected on each move over the enabled button, even when an earlier step already took
  // the capture. kRelease comes once the pointer is off it with the button up, or on a release.
  // When another window takes the capture the answer is kKeep, as there is nothing left to give
  // back.
  const Capture take = Capture::kTake, keep = Capture::kKeep, release = Capture::kRelease;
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
    // A copy, so that setting `disabled` for one scenario does not reach the fixture's element or
    // the other scenarios.
    ElementState button = element(kInstallButton);
    button.disabled = scenario.disabled;
    // Hover and press are kept in the control and not in `button`, so each scenario needs a new
    // control to begin at rest.
    auto control = makePicBtn(button);
    RecordingCanvas canvas(250, 50);
    // Holds for the disabled scenario too: installButton has no disabled picture and falls back to
    // its normal one.
    EXPECT_EQ(shown(*control, button, canvas), "I1");
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
      const Step& step = scenario.steps[i];
      SCOPED_TRACE("step " + std::to_string(i + 1));
      // react() has to run before shown(), which paints the state that the event left behind.
      Reaction reaction = control->react(step.event, button);
      EXPECT_EQ(reaction.redraw, step.redraw);
      EXPECT_EQ(reaction.capture, step.capture);
      EXPECT_EQ(reaction.click, step.click);
      EXPECT_EQ(shown(*control, button, canvas), step.picture);
    }
  }
}

TEST_F(ControlsTest, PicBtnPicturesPerButtonAndImagesMadeOnce) {
  // Each button gets its own canvas here, so that `imagesMade` counts the images of one control
  // only.
  RecordingCanvas canvas(35, 20);
  const ElementState& close = element(kCloseButton);
  auto closeButton = makePicBtn(close);
  EXPECT_EQ(shown(*closeButton, close, canvas), "C1");
  closeButton->react(pointer(InputType::kPointerMove, true), close);
  EXPECT_EQ(shown(*closeButton, close, canvas), "C2");
  closeButton->react(pointer(InputType::kPointerMove, false), close);
  // The third paint goes back to the first picture. It must reuse the image made for the first
  // paint, which is why the count below is 2 and not 3.
  EXPECT_EQ(shown(*closeButton, close, canvas), "C1");
  EXPECT_EQ(canvas.imagesMade, 2);  // C1 and C2, each once

  const ElementState& finish = element(kFinishButton);
  auto finishButton = makePicBtn(finish);
  RecordingCanvas finishCanvas(220, 80);
  EXPECT_EQ(shown(*finishButton, finish, finishCanvas), "F");
  // Hover, press, click and leave in turn. With only a normal picture, each state falls back to
  // it.
  for (InputEvent event : {pointer(InputType::kPointerMove, true),
                           pointer(InputType::kLeftDown, true, true),
                           pointer(InputType::kLeftUp, true), pointer(InputType::kPointerLeave, false)}) {
    finishButton->react(event, finish);
    EXPECT_EQ(shown(*finishButton, finish, finishCanvas), "F");
  }
  // Five paints, one before the loop and four in it, share a single image.
  EXPECT_EQ(finishCanvas.imagesMade, 1);
}

TEST_F(ControlsTest, PicBtnWithoutItsPicturesShowsBlack) {
  // The hover picture cut short, the normal one not a picture at all.
  ElementState button = element(kInstallButton);
  std::span<const std::uint8_t> hover = pictures::embeddedPictureBytes(
      pictures::EmbeddedPicture::kInstallHover);
  // Static storage keeps the bytes alive for the whole run, so a value that only refers to them
  // stays valid.
  static const std::uint8_t kNotAPicture[] = {'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'};
  // Half of the real bytes: the data begins like a picture but ends too early, which is a
  // different failure from data that is no picture from its first byte.
  button.values[picbtn_property::kHoverPicture] =
      Value{ValueType::kBytes, 0, {}, hover.first(hover.size() / 2)};
  button.values[picbtn_property::kNormalPicture] = Value{ValueType::kBytes, 0, {}, kNotAPicture};
  auto control = makePicBtn(button);
  RecordingCanvas canvas(250, 50);
  EXPECT_EQ(shown(*control, button, canvas), "black");
  control->react(pointer(InputType::kPointerMove, true), button);
  EXPECT_EQ(shown(*control, button, canvas), "black");
  // Neither failed picture may get as far as makeImage, even after the hover that asks for the
  // second one.
  EXPECT_EQ(canvas.imagesMade, 0);

  // Only the hover picture missing: hovering shows the normal one.
  button.values[picbtn_property::kNormalPicture] = Value::fromSetting(
      *findSetting(element(kInstallButton).definition->settings, picbtn_property::kNormalPicture));
  // A new control is made for the changed pictures, so the test does not depend on whether an
  // existing one would notice the change.
  auto normalOnly = makePicBtn(button);
  normalOnly->react(pointer(InputType::kPointerMove, true), button);
  EXPECT_EQ(shown(*normalOnly, button, canvas), "I1");
}

// ---- PicBox -------------------------------------------------------------------------------

TEST_F(ControlsTest, PicBoxBlendsTheLogoAgainstItsOwnBackground) {
  // Decoded apart from the control, as the reference for the pixels drawn. The transparency is
  // still in the top byte here.
  pictures::Picture logo;
  ASSERT_EQ(pictures::decodePicture(
                pictures::embeddedPictureBytes(pictures::EmbeddedPicture::kLogo), logo),
            pictures::PICTURE_OK);
  // Blended against whatever colour the box draws as its background: its
  // own, or the button face the default colour stands for.
  for (Colour stored : {rgb(47, 47, 47), kDefaultColour}) {
    ElementState box = element(kLogoPicture);
    box.values[picbox_property::kBackgroundColour] = Value::colour(stored);
    // The recording canvas answers rgb(1, 2, 3) for system colours, so that is what the default
    // colour must turn into, both in the fill and in the blended pixels.
    Colour background = stored == kDefaultColour ? rgb(1, 2, 3) : stored;
    auto control = makePicBox(box);
    // The same control paints twice, each time on a new canvas, so anything it keeps from the
    // first paint must not alter the second.
    for (int paint = 0; paint < 2; ++paint) {  // the same on every redraw
      RecordingCanvas canvas(303, 72);
      control->paint(canvas, box);
      ASSERT_EQ(canvas.calls.size(), 2u);
      EXPECT_EQ(canvas.calls[0].what, "fill");
      EXPECT_EQ(canvas.calls[0].area, (Rect{0, 0, 303, 72}));
      EXPECT_EQ(canvas.calls[0].colour, background);
      EXPECT_EQ(canvas.calls[1].what, "pixels");
      // The picture covers 300 by 52 of a box of 303 by 72. It is not stretched to fit, so 3
      // columns at the right and 20 rows at the bottom show only the fill.
      EXPECT_EQ(canvas.calls[1].area, (Rect{0, 0, 300, 52}));
      const std::vector<std::uint32_t>& drawn = canvas.calls[1].pixels;
      ASSERT_EQ(drawn.size(), logo.pixels.size());
      int transparent = 0, opaque = 0, partial = 0;
      for (std::size_t i = 0; i < drawn.size(); ++i) {
        // The top byte of a pixel is its alpha: 0x80FF0000 >> 24 gives 128, a partly transparent
        // pixel.
        std::uint32_t alpha = logo.pixels[i] >> 24;
        // This compares with the program's own blendPixel, so it shows only that the box uses that
        // function with the right background. The two checks below fix the results for alpha 255
        // and alpha 0 without it.
        ASSERT_EQ(drawn[i], blendPixel(logo.pixels[i], background)) << i;
        if (alpha == 0) ++transparent;
        if (alpha == 255) ++opaque;
        if (alpha != 0 && alpha != 255) ++partial;
        if (alpha == 255) {
          ASSERT_EQ(drawn[i], logo.pixels[i]);
        }
        if (alpha == 0) {
          // A fully transparent pixel becomes the background itself, made opaque: rgb(1, 2, 3)
          // gives 0xFF010203.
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
  // One picture lacks its last 40 bytes and the other has no bytes at all. Both must end the same
  // way, with the fill and no pixels drawn from a partly decoded picture.
  for (std::span<const std::uint8_t> bytes : {logo.first(logo.size() - 40), logo.first(0)}) {
    box.values[picbox_property::kPicture] = Value{ValueType::kBytes, 0, {}, bytes};
    RecordingCanvas canvas(303, 72);
    makePicBox(box)->paint(canvas, box);
    // The byte count in the message tells which of the two cases failed.
    ASSERT_EQ(canvas.calls.size(), 1u) << bytes.size();
    EXPECT_EQ(canvas.calls[0].colour, rgb(47, 47, 47));
  }
}

// ---- HyperLinker ----------------------------------------------------------------------------

TEST_F(ControlsTest, LinkAddressByKind) {
  ElementState link = element(kPromoLink1);
  struct Case {
    // Kind 1 takes the web address and ignores the mail address. Kind 0 takes the mail address
    // with "mailto:" in front. If that is empty the result is empty too: neither a bare "mailto:"
    // nor the web address in its place.
    int kind;
    const char* mail;
    const char* web;
    const char* expected;
  } cases[] = {
      {1, "", "", ""},  // the setup window's links: nothing to open
      {1, "a@b.example", "http://x.example/", "http://x.example/"},
      {0, "a@b.example", "http://x.example/", "mailto:a@b.example"},
      {0, "", "http://x.example/", ""},
  };
  for (const Case& c : cases) {
    // All three properties are written for each case, so no case inherits a value from the one
    // before it.
    link.values[link_property::kLinkKind] = Value::integer(c.kind);
    link.values[link_property::kMailAddress] = Value::ofText(c.mail);
    link.values[link_property::kWebAddress] = Value::ofText(c.web);
    EXPECT_EQ(linkAddress(link), c.expected) << c.kind << " " << c.mail << " " << c.web;
  }
}

// The colour of the link's text on a paint.
Colour linkColourShown(ControlBehaviour& control, const ElementState& link) {
  // A new canvas for each call keeps the fill at entry 0 and the text at entry 1, however often a
  // test asks for the colour.
  RecordingCanvas canvas(link.geometry.width, link.geometry.height);
  control.paint(canvas, link);
  EXPECT_EQ(canvas.calls.size(), 2u);
  EXPECT_EQ(canvas.calls[1].layout.horizontal, HorizontalAlign::kAlignCentre);
  EXPECT_EQ(canvas.calls[1].layout.vertical, VerticalAlign::kAlignCentre);
  EXPECT_FALSE(canvas.calls[1].layout.wordWrap);
  return canvas.calls[1].colour;
}

TEST_F(ControlsTest, LinkHoversWithTheCaptureAndAnEmptyAddressOpensNothing) {
  const ElementState& link = element(kPromoLink2);
  auto control = makeHyperLinker(link);
  EXPECT_EQ(control->pointer(link), PointerShape::kHand);
  EXPECT_EQ(linkColourShown(*control, link), rgb(128, 128, 255));
  // Entering takes the capture. With it the link goes on getting moves once the pointer is
  // outside, and that is how it learns that it was left.
  Reaction entered = control->react(pointer(InputType::kPointerMove, true), link);
  EXPECT_TRUE(entered.redraw);
  EXPECT_EQ(entered.capture, Capture::kTake);
  // A second move inside changes nothing, so it must not ask for another redraw.
  EXPECT_FALSE(control->react(pointer(InputType::kPointerMove, true), link).redraw);
  EXPECT_EQ(linkColourShown(*control, link), rgb(255, 128, 0));

  // A press hands over the address to open in `open`. This link has none, so the press must leave
  // no trace: no redraw, no click and an empty address.
  Reaction pressed = control->react(pointer(InputType::kLeftDown, true, true), link);
  EXPECT_FALSE(pressed.redraw);
  EXPECT_FALSE(pressed.click);
  EXPECT_EQ(pressed.open, "");

  Reaction left = control->react(pointer(InputType::kPointerMove, false), link);
  EXPECT_TRUE(left.redraw);
  EXPECT_EQ(left.capture, Capture::kRelease);
  EXPECT_EQ(linkColourShown(*control, link), rgb(128, 128, 255));  // never visited
}

TEST_F(ControlsTest, LinkWithAnAddressOpensItAndThenShowsVisited) {
  ElementState link = element(kPromoLink1);
  link.values[link_property::kWebAddress] = Value::ofText("http://x.example/");
  auto control = makeHyperLinker(link);
  control->react(pointer(InputType::kPointerMove, true), link);
  // The press only asks for the address to be opened. The link does not count as visited until the
  // kAddressOpened event comes back.
  EXPECT_EQ(control->react(pointer(InputType::kLeftDown, true, true), link).open,
            "http://x.example/");
  // Not opened (the system refused): still the normal colour once off it.
  control->react(pointer(InputType::kPointerMove, false), link);
  EXPECT_EQ(linkColourShown(*control, link), rgb(255, 255, 0));
  // The pointer is off the link by now, so the redraw is what makes the visited colour appear
  // without any further input.
  EXPECT_TRUE(control->react({InputType::kAddressOpened}, link).redraw);
  EXPECT_EQ(linkColourShown(*control, link), rgb(255, 255, 255));
  control->react(pointer(InputType::kPointerMove, true), link);
  EXPECT_EQ(linkColourShown(*control, link), rgb(255, 128, 0));  // hover still wins
}

TEST_F(ControlsTest, SuperBtnClicksOnSpaceReleasedAndOnAMouseClick) {
  const ElementState& browse = element(kBrowseButton);
  auto control = makeSuperBtn(browse);
  control->react({InputType::kFocusGained}, browse);
  InputEvent spaceDown{InputType::kKeyDown};
  spaceDown.key = Key::kSpace;
  InputEvent spaceUp{InputType::kKeyUp};
  spaceUp.key = Key::kSpace;
  // The key going down only arms the button. The click comes when it is released, as with the
  // mouse.
  EXPECT_FALSE(control->react(spaceDown, browse).click);
  EXPECT_TRUE(control->react(spaceUp, browse).click);
  InputEvent otherUp{InputType::kKeyUp};
  EXPECT_FALSE(control->react(otherUp, browse).click);

  control->react({InputType::kLeftDown, true, true, true}, browse);
  EXPECT_TRUE(control->react({InputType::kLeftUp, true, false, false}, browse).click);
  // Pressed again so that this release differs from the one before only in being outside the
  // button. That alone must stop the click.
  control->react({InputType::kLeftDown, true, true, true}, browse);
  EXPECT_FALSE(control->react({InputType::kLeftUp, false, false, false}, browse).click);
}

TEST_F(ControlsTest, SuperBtnPaintsTheFocusColourAndItsCaptionCentred) {
  const ElementState& browse = element(kBrowseButton);
  auto control = makeSuperBtn(browse);
  // Without this event the button would paint rgb(0, 136, 255), its colour when it has neither the
  // focus nor the pointer.
  control->react({InputType::kFocusGained}, browse);
  RecordingCanvas canvas(64, 24);
  control->paint(canvas, browse);
  ASSERT_EQ(canvas.calls.size(), 2u);
  EXPECT_EQ(canvas.calls[0].colour, rgb(0, 128, 128));
  // The caption is in code page 936, two bytes for each character, and not in UTF-8. The escapes
  // keep the bytes the same whatever encoding the source file is saved in.
  EXPECT_EQ(canvas.calls[1].text, "\xe4\xaf\xc0\xc0");  // "浏览"
  EXPECT_EQ(canvas.calls[1].layout.horizontal, HorizontalAlign::kAlignCentre);
  EXPECT_EQ(canvas.calls[1].layout.vertical, VerticalAlign::kAlignCentre);

  // Pressed: the caption moves 1 pixel right and 1 down.
  control->react({InputType::kLeftDown, true, true, true}, browse);
  RecordingCanvas pressed(64, 24);
  control->paint(pressed, browse);
  // The button still has the focus here, so this also shows that the pressed colour goes before
  // the focus colour.
  EXPECT_EQ(pressed.calls[0].colour, rgb(216, 216, 0));
  EXPECT_EQ(pressed.calls[1].layout.shiftX, 1);
  EXPECT_EQ(pressed.calls[1].layout.shiftY, 1);
}

}  // namespace
}  // namespace app
