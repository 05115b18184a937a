// SetupWindow as stored: valid, the table's invariants (unique ids, parents
// first, geometry inside the parent, handlers bound), the first screen, the
// texts as code page 936 bytes, the bindings to the flow's handlers; and the
// definition with a maker's window look in place of the stub's own.
#include "app/setup_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <span>

#include "app/flow/flow.h"
#include "app/flow/unpack_progress.h"
#include "app/languages/word_sets.h"
#include "platform/kinds.h"
#include "platform/validate.h"
#include "platform/window_state.h"

namespace app {
namespace {

using namespace platform;

TEST(SetupWindowDefinition, IsValid) {
  Validation result = validateDefinition(setupWindow());
  EXPECT_TRUE(result.valid) << result.problem;
}

// The table's own invariants; the rows themselves are the data.
TEST(SetupWindowDefinition, IdsAreUniqueAndEachParentIsStoredBeforeItsChildren) {
  const WindowDefinition& window = setupWindow();
  std::span<const ControlDefinition> controls = window.controls;
  std::set<std::uint32_t> seen;
  // Rows are walked in stored order, so seen holds only the ids met so far: a child in row 3 whose
  // parent sits in row 5 finds a count of 0 and fails, although both ids exist.
  for (const ControlDefinition& control : controls) {
    SCOPED_TRACE(control.identifier);
    // A parent id or a binding equal to elementId is read as the window itself, so no control may
    // carry that id.
    EXPECT_NE(control.controlId, window.elementId);
    EXPECT_NE(control.controlId, window.windowId);
    EXPECT_TRUE(seen.insert(control.controlId).second) << "id used twice";
    EXPECT_TRUE(control.parentId == window.elementId || seen.count(control.parentId) == 1)
        << "parent " << std::hex << control.parentId << " is not stored before it";
  }
}

TEST(SetupWindowDefinition, EveryControlLiesInsideItsParent) {
  const WindowDefinition& window = setupWindow();
  for (const ControlDefinition& control : window.controls) {
    SCOPED_TRACE(control.identifier);
    // Stays the window's rectangle unless a control with the parent's id is found, which is right
    // for controls placed directly on the window.
    Rect parent = window.geometry;
    for (const ControlDefinition& other : window.controls) {
      if (other.controlId == control.parentId) parent = other.geometry;
    }
    const Rect& own = control.geometry;
    // Positions count from the parent's top left corner, so the parent's own left and top play no
    // part. In the 535 wide window a control at left 500 may be 35 wide: 500 + 35 = 535 still
    // passes, since touching the edge is allowed.
    EXPECT_GE(own.left, 0);
    EXPECT_GE(own.top, 0);
    EXPECT_LE(own.left + own.width, parent.width);
    EXPECT_LE(own.top + own.height, parent.height);
  }
}

TEST(SetupWindowDefinition, EveryBindingNamesAStoredElementAndAHandler) {
  const WindowDefinition& window = setupWindow();
  for (const EventBinding& binding : window.bindings) {
    SCOPED_TRACE(binding.handlerName ? binding.handlerName : "unnamed");
    EXPECT_NE(binding.handler, nullptr);
    EXPECT_NE(binding.handlerName, nullptr);
    // The window can have events of its own but is not among its controls, so its element id is
    // compared first.
    bool stored = binding.elementId == window.elementId;
    for (const ControlDefinition& control : window.controls) {
      if (control.controlId == binding.elementId) stored = true;
    }
    EXPECT_TRUE(stored) << std::hex << binding.elementId;
  }
}

// The first screen: the choose-location controls show, the finished screen's
// button, the progress frame and the non-visual ZIP unit do not; the browse
// button alone takes the focus by Tab.
TEST(SetupWindowDefinition, AtStartTheChooseLocationScreenShowsAndOnlyBrowseIsATabStop) {
  const std::set<std::uint32_t> hidden = {kFinishButton, kProgressFrame, kZipComponent};
  for (const ControlDefinition& control : setupWindow().controls) {
    SCOPED_TRACE(control.identifier);
    // Checked in both directions: a control outside the set must be visible and one inside it must
    // not, so a new control that starts hidden has to be added to the set.
    EXPECT_EQ(control.visible, hidden.count(control.controlId) == 0);
    EXPECT_EQ(control.tabStop, control.controlId == kBrowseButton);
    EXPECT_EQ(control.kind == Kind::kZip, control.controlId == kZipComponent);
  }
}

TEST(SetupWindowDefinition, WindowIsABorderlessCentredDarkPanelThatEscCloses) {
  const WindowDefinition& window = setupWindow();
  // Written as numbers, the ids catch a renumbering that a comparison with named constants would
  // follow silently.
  EXPECT_EQ(window.windowId, 0x52010001u);
  EXPECT_EQ(window.elementId, 0x06010000u);
  EXPECT_EQ(window.geometry, (Rect{50, 50, 535, 260}));
  WindowState state(window);
  const ElementState& settings = state.elements()[0];
  EXPECT_EQ(settings.text(window_property::kTitle), "");
  EXPECT_EQ(settings.integer(window_property::kBorderStyle), 0);
  EXPECT_EQ(settings.colour(window_property::kBackgroundColour), rgb(47, 47, 47));
  EXPECT_EQ(settings.integer(window_property::kStartPosition), window_property::kStartCentred);
  EXPECT_TRUE(settings.logical(window_property::kEscCloses));
  EXPECT_FALSE(settings.logical(window_property::kEnterMovesFocus));
  EXPECT_FALSE(settings.logical(window_property::kF1OpensHelp));
  EXPECT_TRUE(settings.logical(window_property::kShownInTaskbar));
}

// The expected bytes are spelled as hex escapes, so the comparison does not depend on the encoding
// of this source file. The stored name is split into two literals because a hex escape takes in
// all hex digits after it: joined, \xa9 and 2 would be read as one escape.
TEST(SetupWindowDefinition, TextsAreCodePage936Bytes) {
  WindowState state(setupWindow());
  // "浏览" (browse)
  EXPECT_EQ(state.find(kBrowseButton)->text(superbtn_property::kCaption), "\xe4\xaf\xc0\xc0");
  // "  Brisolan （PC版）_Setup..."
  EXPECT_EQ(state.find(kTitleLabel)->text(label_property::kCaption),
            "  Brisolan \xa3\xa8PC\xb0\xe6\xa3\xa9_Setup...");
  // "标签2", pathLabel's stored name
  EXPECT_STREQ(state.find(kPathLabel)->definition->storedName, "\xb1\xea\xc7\xa9" "2");
  EXPECT_EQ(state.find(kPathLabel)->text(label_property::kCaption), "");
}

TEST(SetupWindowDefinition, ProgressBarFitsTheFramesClientArea) {
  // The frame's one-pixel border leaves a 506 x 22 client area; the full bar
  // (500 wide at 2, 2) leaves 2 pixels at its left and 4 at its right.
  WindowState state(setupWindow());
  const ElementState& frame = *state.find(kProgressFrame);
  // The subtraction of 2 below, one pixel per side, holds only for this border.
  EXPECT_EQ(frame.integer(picbox_property::kBorderStyle), static_cast<std::int32_t>(BorderStyle::kSingleLine));
  const Rect& bar = state.find(kProgressBar)->geometry;
  std::int32_t clientWidth = frame.geometry.width - 2, clientHeight = frame.geometry.height - 2;
  // 506 - (2 + 500) = 4. The full width is written out, while position and height come from the
  // stored geometry.
  EXPECT_EQ(clientWidth - (bar.left + 500), 4);
  EXPECT_EQ(clientHeight - (bar.top + bar.height), 2);
}

TEST(SetupWindowDefinition, EventsReachTheFlowsHandlers) {
  struct Expected {
    std::uint32_t element;
    Handler handler;
  } expected[] = {{kSetupWindowElement, flow::onCreated},
                  {kBrowseButton, flow::onBrowseClicked},
                  {kInstallButton, flow::onInstallClicked},
                  {kFinishButton, flow::onFinishClicked},
                  {kCloseButton, flow::onCloseClicked}};
  for (const Expected& e : expected) {
    const EventBinding* found = nullptr;
    for (const EventBinding& binding : setupWindow().bindings) {
      // Other event indexes of the same element are passed over; with several matches the last one
      // counts.
      if (binding.elementId == e.element && binding.eventIndex == 0) found = &binding;
    }
    // Ends the test on a miss, since the next check reads through found.
    ASSERT_NE(found, nullptr) << std::hex << e.element;
    EXPECT_EQ(found->handler, e.handler);
  }
}

// The maker's look replaces the captions, the links' addresses and the
// logo, and hides the promotion row; the chosen words name the browse
// button and the window takes its title; every other control is as stored.
TEST(SetupWindowDefinition, TheMakersLookAndWordsReplaceCaptionsAddressesLogoAndRow) {
  static const std::uint8_t kLogo[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  const segment::WindowLook look{"  Atlas", "Atlas 2", "Go:", "Home", "https://atlas.example/",
                                 "Help", "", false,
                                 {kLogo, static_cast<std::int32_t>(sizeof kLogo), kLogo}};
  const languages::Words& english = languages::kWordSets[1];
  const WindowDefinition& window = setupWindowWith({&english, &look, "Atlas Setup", true});
  Validation result = validateDefinition(window);
  ASSERT_TRUE(result.valid) << result.problem;
  ASSERT_EQ(window.controls.size(), setupWindow().controls.size());
  auto text = [&](std::uint32_t id, std::int32_t number) -> std::string {
    for (const ControlDefinition& control : window.controls) {
      if (control.controlId == id) return findSetting(control.settings, number)->text;
    }
    return "(none)";
  };
  EXPECT_EQ(text(kTitleLabel, label_property::kCaption), "  Atlas");
  EXPECT_EQ(text(kHintLabel, label_property::kCaption), "Atlas 2");
  EXPECT_EQ(text(kPromoLabel, label_property::kCaption), "Go:");
  EXPECT_EQ(text(kPromoLink1, link_property::kCaption), "Home");
  EXPECT_EQ(text(kPromoLink1, link_property::kWebAddress), "https://atlas.example/");
  EXPECT_EQ(text(kPromoLink2, link_property::kCaption), "Help");
  EXPECT_EQ(text(kPromoLink2, link_property::kWebAddress), "");
  EXPECT_EQ(text(kBrowseButton, superbtn_property::kCaption), "Browse");
  EXPECT_STREQ(findSetting(window.settings, window_property::kTitle)->text, "Atlas Setup");
  std::size_t progressBindings = 0;
  for (const EventBinding& binding : window.bindings) {
    if (binding.elementId == kZipComponent && binding.eventIndex == 1 &&
        binding.handler == flow::onExtractProgress) {
      ++progressBindings;
    }
  }
  EXPECT_EQ(progressBindings, 1u) << "the bar follows the unpacking";
  EXPECT_EQ(window.bindings.size(), setupWindow().bindings.size() + 1);
  for (std::size_t i = 0; i < window.controls.size(); ++i) {
    const ControlDefinition& control = window.controls[i];
    const ControlDefinition& stored = setupWindow().controls[i];
    SCOPED_TRACE(control.identifier);
    const bool promo = control.controlId == kPromoLabel || control.controlId == kPromoLink1 ||
                       control.controlId == kPromoLink2;
    EXPECT_EQ(control.visible, promo ? false : stored.visible);
    if (control.controlId == kLogoPicture) {
      const Setting* picture = findSetting(control.settings, picbox_property::kPicture);
      EXPECT_EQ(picture->bytes.data(), kLogo);
      EXPECT_EQ(picture->bytes.size(), sizeof kLogo);
    } else if (!promo && control.controlId != kTitleLabel && control.controlId != kHintLabel &&
               control.controlId != kBrowseButton && control.controlId != kInstallButton &&
               control.controlId != kFinishButton) {
      EXPECT_EQ(control.settings.data(), stored.settings.data()) << "settings of its own";
    }
  }
}

}  // namespace
}  // namespace app
