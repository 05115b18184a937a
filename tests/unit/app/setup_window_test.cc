// SetupWindow as stored: valid, every control where and as it belongs, the
// texts as code page 936 bytes, the bindings to the flow's handlers.
#include "app/setup_window.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/flow/flow.h"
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

TEST(SetupWindowDefinition, ControlsAreStoredInStackingOrderWithTheirGeometry) {
  struct Row {
    const char* identifier;
    Kind kind;
    std::uint32_t id;
    Rect geometry;
    std::uint32_t parent;
    bool visible, tabStop;
  };
  constexpr std::uint32_t W = kSetupWindowElement;
  const Row expected[] = {
      {"titleLabel", Kind::kLabel, 0x160117f3, {0, 0, 192, 24}, W, true, false},
      {"promoLink2", Kind::kHyperLinker, 0x160117f2, {304, 235, 88, 24}, W, true, false},
      {"promoLink1", Kind::kHyperLinker, 0x160117f1, {216, 235, 80, 24}, W, true, false},
      {"promoLabel", Kind::kLabel, 0x160117f0, {144, 235, 80, 24}, W, true, false},
      {"finishButton", Kind::kPicBtn, 0x160117eb, {160, 144, 220, 80}, W, false, false},
      {"progressFrame", Kind::kPicBox, 0x160117e9, {13, 184, 508, 24}, W, false, false},
      {"progressBar", Kind::kPicBox, 0x160117ea, {2, 2, 0, 18}, 0x160117e9, true, false},
      {"zipComponent", Kind::kZip, 0x160117e3, {504, 72, 26, 26}, W, false, false},
      {"browseButton", Kind::kSuperBtn, 0x160117d6, {409, 144, 64, 24}, W, true, true},
      {"installButton", Kind::kPicBtn, 0x160117d5, {142, 181, 250, 50}, W, true, false},
      {"pathLabel", Kind::kLabel, 0x160117d2, {64, 144, 344, 24}, W, true, false},
      {"hintLabel", Kind::kLabel, 0x160117d1, {116, 104, 303, 24}, W, true, false},
      {"logoPicture", Kind::kPicBox, 0x160117cd, {116, 40, 303, 72}, W, true, false},
      {"closeButton", Kind::kPicBtn, 0x16010002, {492, 2, 35, 20}, W, true, false},
  };
  std::span<const ControlDefinition> controls = setupWindow().controls;
  ASSERT_EQ(controls.size(), std::size(expected));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlDefinition& control = controls[i];
    const Row& row = expected[i];
    SCOPED_TRACE(row.identifier);
    EXPECT_STREQ(control.identifier, row.identifier);
    EXPECT_EQ(control.kind, row.kind);
    EXPECT_EQ(control.controlId, row.id);
    EXPECT_EQ(control.geometry, row.geometry);
    EXPECT_EQ(control.parentId, row.parent);
    EXPECT_EQ(control.visible, row.visible);
    EXPECT_EQ(control.tabStop, row.tabStop);
    EXPECT_EQ(control.tabOrder, 0);
  }
}

TEST(SetupWindowDefinition, WindowIsABorderlessCentredDarkPanelThatEscCloses) {
  const WindowDefinition& window = setupWindow();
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
  EXPECT_EQ(frame.integer(picbox_property::kBorderStyle), static_cast<std::int32_t>(BorderStyle::kSingleLine));
  const Rect& bar = state.find(kProgressBar)->geometry;
  std::int32_t clientWidth = frame.geometry.width - 2, clientHeight = frame.geometry.height - 2;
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
      if (binding.elementId == e.element && binding.eventIndex == 0) found = &binding;
    }
    ASSERT_NE(found, nullptr) << std::hex << e.element;
    EXPECT_EQ(found->handler, e.handler);
  }
}

}  // namespace
}  // namespace app
