// HyperLinker: its text and colours, the address each link kind opens, and
// its hover and visited states on a paint.
#include "app/controls/controls.h"

#include <gtest/gtest.h>

#include <string>

#include "control_test_support.h"

namespace app::controls_test {
namespace {

using namespace app::controls;

// Checks the link first through the free functions linkTextColour, linkText and linkAddress, then
// as a live control from makeHyperLinker that is fed events and painted. The element supplies
// colours and addresses, while the control remembers hover and visited between calls, so the order
// of events decides each result. A move inside turns hover on, a move outside turns it off, and
// kAddressOpened marks the link visited. linkColourShown reduces a paint to the single colour
// these tests compare.
TEST_F(ControlsTest, LinkColourIsHoverThenVisitedThenNormal) {
  const ElementState& link = element(kPromoLink1);
  EXPECT_EQ(linkTextColour(link, false, false), rgb(255, 255, 0));
  EXPECT_EQ(linkTextColour(link, false, true), rgb(255, 255, 255));
  EXPECT_EQ(linkTextColour(link, true, true), rgb(255, 128, 0));
  EXPECT_EQ(linkText(link), "Tolvane");
  // `link` refers to the same element inside state_, so these writes show through it. With an
  // empty caption the web address becomes the text.
  element(kPromoLink1).values[link_property::kCaption] = Value::ofText("");
  element(kPromoLink1).values[link_property::kWebAddress] = Value::ofText("http://x.example/");
  EXPECT_EQ(linkText(link), "http://x.example/");
}

TEST_F(ControlsTest, LinkAddressByKind) {
  // A copy, so the values written for each case stay out of the fixture's state.
  ElementState link = element(kPromoLink1);
  struct Case {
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
  // Kind 1 picks the web address and kind 0 the mail address behind "mailto:". The last case shows
  // that kind 0 with no mail address gives an empty string, neither a bare "mailto:" nor the web
  // address.
  for (const Case& c : cases) {
    link.values[link_property::kLinkKind] = Value::integer(c.kind);
    link.values[link_property::kMailAddress] = Value::ofText(c.mail);
    link.values[link_property::kWebAddress] = Value::ofText(c.web);
    EXPECT_EQ(linkAddress(link), c.expected) << c.kind << " " << c.mail << " " << c.web;
  }
}

// The colour of the link's text on a paint.
Colour linkColourShown(ControlBehaviour& control, const ElementState& link) {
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
  Reaction entered = control->react(pointer(InputType::kPointerMove, true), link);
  EXPECT_TRUE(entered.redraw);
  EXPECT_EQ(entered.capture, Capture::kTake);
  // Hover is already on, so a second move inside changes nothing and asks for no redraw.
  EXPECT_FALSE(control->react(pointer(InputType::kPointerMove, true), link).redraw);
  EXPECT_EQ(linkColourShown(*control, link), rgb(255, 128, 0));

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
  EXPECT_EQ(control->react(pointer(InputType::kLeftDown, true, true), link).open,
            "http://x.example/");
  // Not opened (the system refused): still the normal colour once off it.
  control->react(pointer(InputType::kPointerMove, false), link);
  EXPECT_EQ(linkColourShown(*control, link), rgb(255, 255, 0));
  // The press only hands the address out in Reaction::open. Visited waits for this event, which is
  // why the paint before it still gave the normal yellow.
  EXPECT_TRUE(control->react({InputType::kAddressOpened}, link).redraw);
  EXPECT_EQ(linkColourShown(*control, link), rgb(255, 255, 255));
  control->react(pointer(InputType::kPointerMove, true), link);
  EXPECT_EQ(linkColourShown(*control, link), rgb(255, 128, 0));  // hover still wins
}

}  // namespace
}  // namespace app::controls_test
