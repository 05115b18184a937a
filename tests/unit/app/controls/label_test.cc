// Label: its fill and one line of caption, aligned as set.
#include "app/controls/controls.h"

#include <gtest/gtest.h>

#include <tuple>

#include "control_test_support.h"

namespace app::controls_test {
namespace {

using namespace app::controls;

// Paints two labels from the fixture on recording canvases and reads the calls back by position:
// the fill must come first, since a later fill would cover the caption. No events are sent,
// because the result depends on the element's values alone.
TEST_F(ControlsTest, LabelPaintsItsFillThenOneLineOfCaption) {
  element(kPathLabel).values[label_property::kCaption] = Value::ofText("D:\\Brisolan");
  // The two labels differ in background, text colour and alignment, so a paint that ignored the
  // element's settings would fail for one of them.
  for (auto [id, background, text, horizontal] :
       {std::tuple{kPathLabel, rgb(255, 255, 255), rgb(0, 0, 0), HorizontalAlign::kAlignLeft},
        std::tuple{kHintLabel, rgb(47, 47, 47), rgb(255, 255, 255), HorizontalAlign::kAlignCentre}}) {
    const ElementState& label = element(id);
    RecordingCanvas canvas(label.geometry.width, label.geometry.height);
    makeLabel(label)->paint(canvas, label);
    // Stops the test here on a wrong count, before calls[0] and calls[1] are indexed.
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

}  // namespace
}  // namespace app::controls_test
