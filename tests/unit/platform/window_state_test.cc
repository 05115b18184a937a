// Live properties: what a read returns and what a write changes.
#include "platform/window_state.h"

#include <gtest/gtest.h>

#include "platform/kinds.h"
#include "platform/placement.h"

namespace platform {
namespace {

// Reads and writes properties of a fixed window definition through WindowState and checks the
// values, the kind of change each write reports, and what stays untouched. The definition is
// constant, and the tests that write start from a fresh state, so writes never carry over between
// tests. get() gives nothing for an element or property that does not exist, while set() answers
// the same case with kRefused. The last test needs no state and covers the arithmetic of
// centredPosition.
constexpr std::uint32_t kWindow = 0x06010000;
constexpr std::uint32_t kLabelId = 21;
constexpr std::uint32_t kBarId = 22;
constexpr std::uint32_t kZipId = 23;

// Holds only two of the label's properties; word wrap is left out so that a test can read a
// property with no stored value.
constexpr Setting kLabelSettings[] = {textSetting(label_property::kCaption, "stored"),
                                      colourSetting(label_property::kTextColour, rgb(9, 8, 7))};
// The bar starts hidden with width 0, which the width and visibility tests build on. The ZIP unit
// has a geometry here even though its width cannot be read.
constexpr ControlDefinition kControls[] = {
    {"l", "label", Kind::kLabel, kLabelId, {5, 6, 70, 20}, kWindow, true, false, 0, kLabelSettings},
    {"b", "bar", Kind::kPicBox, kBarId, {2, 2, 0, 18}, kWindow, false, false, 0, {}},
    {"z", "zip", Kind::kZip, kZipId, {0, 0, 26, 26}, kWindow, false, false, 0, {}},
};
constexpr WindowDefinition kDefinition{1, kWindow, {50, 50, 300, 100}, true, {}, kControls, {}};

TEST(WindowState, ReadsStoredGeometryVisibilityAndSettings) {
  WindowState state(kDefinition);
  EXPECT_EQ(state.get(kLabelId, kLeft)->asInteger(), 5);
  EXPECT_EQ(state.get(kLabelId, kHeight)->asInteger(), 20);
  EXPECT_TRUE(state.get(kLabelId, kVisible)->asLogical());
  EXPECT_FALSE(state.get(kBarId, kVisible)->asLogical());
  EXPECT_EQ(state.get(kLabelId, label_property::kCaption)->asText(), "stored");
  // Compares the raw bits, since a colour is neither an integer nor a text.
  EXPECT_EQ(state.get(kLabelId, label_property::kTextColour)->bits, rgb(9, 8, 7));
  // A property of the kind that the definition leaves out reads as empty.
  std::optional<Value> unset = state.get(kLabelId, label_property::kWordWrap);
  // Must hold before the value is used: reading an empty optional would be undefined behaviour.
  // The value still has the type of its property, here a logical that is false.
  ASSERT_TRUE(unset);
  EXPECT_EQ(unset->type, ValueType::kLogical);
  EXPECT_FALSE(unset->asLogical());
}

TEST(WindowState, UnknownElementsAndPropertiesReadAsNothing) {
  WindowState state(kDefinition);
  EXPECT_FALSE(state.get(99, kWidth));
  EXPECT_FALSE(state.get(kLabelId, 30));       // a Label has 8..29
  EXPECT_FALSE(state.get(kZipId, kWidth));     // the ZIP unit has no properties
  // Writing fails in the same way for an element without properties and for an id that is not
  // there.
  EXPECT_EQ(state.set(kZipId, kWidth, Value::integer(5)), Change::kRefused);
  EXPECT_EQ(state.set(99, kWidth, Value::integer(5)), Change::kRefused);
}

TEST(WindowState, WidthIsClampedAndKeepsTheLeftEdgeAndHeight) {
  // Stored widths lie in 0..32627. Both edges are tried with their neighbours: -1 becomes 0, 32627
  // stays, 32628 becomes 32627.
  struct Case {
    std::int32_t written, stored;
  } cases[] = {{5, 5}, {500, 500}, {0, 0}, {-1, 0}, {-40000, 0}, {32627, 32627}, {32628, 32627},
               {2000000000, 32627}};
  for (const Case& c : cases) {
    WindowState state(kDefinition);
    // The answer is kGeometry even when the value was clamped, and also for a written 0, which the
    // bar's width already was.
    EXPECT_EQ(state.set(kBarId, kWidth, Value::integer(c.written)), Change::kGeometry);
    EXPECT_EQ(state.find(kBarId)->geometry, (Rect{2, 2, c.stored, 18})) << c.written;
  }
}

TEST(WindowState, WritesCoerceOrRefuseByType) {
  WindowState state(kDefinition);
  // An absent text empties the caption.
  EXPECT_EQ(state.set(kLabelId, label_property::kCaption, Value::none()), Change::kAppearance);
  // The caption is now empty; it does not fall back to "stored" from the definition.
  EXPECT_EQ(state.get(kLabelId, label_property::kCaption)->asText(), "");
  // Integers and logicals stand for one another.
  EXPECT_EQ(state.set(kBarId, kVisible, Value::integer(7)), Change::kVisibility);
  // Any nonzero integer will do for true, here 7; the other way round, true written as a width is
  // stored as 1.
  EXPECT_TRUE(state.get(kBarId, kVisible)->asLogical());
  EXPECT_EQ(state.set(kBarId, kWidth, Value::logical(true)), Change::kGeometry);
  EXPECT_EQ(state.get(kBarId, kWidth)->asInteger(), 1);
  // A text where an integer belongs changes nothing.
  EXPECT_EQ(state.set(kBarId, kWidth, Value::ofText("12")), Change::kRefused);
  // "12" is not read as a number, so the width is still 1 from the write before.
  EXPECT_EQ(state.get(kBarId, kWidth)->asInteger(), 1);
  EXPECT_EQ(state.set(kLabelId, label_property::kCaption, Value::integer(3)), Change::kRefused);
  // The integer 3 is not turned into text either, and the caption stays as the first write left
  // it.
  EXPECT_EQ(state.get(kLabelId, label_property::kCaption)->asText(), "");
}

TEST(WindowState, HidingLeavesOtherPropertiesAsTheyWere) {
  WindowState state(kDefinition);
  // Differs from the definition's "stored", so a state that reloaded its definition on showing
  // would be caught.
  state.set(kLabelId, label_property::kCaption, Value::ofText("D:\\x"));
  state.set(kLabelId, kVisible, Value::logical(false));
  state.set(kLabelId, kVisible, Value::logical(true));
  EXPECT_EQ(state.get(kLabelId, label_property::kCaption)->asText(), "D:\\x");
  EXPECT_EQ(state.find(kLabelId)->geometry, (Rect{5, 6, 70, 20}));
}

// Each coordinate is (screen - window) / 2. For 1024 x 768 that is 489 / 2 = 244 and 508 / 2 =
// 254; one pixel more each way gives 490 / 2 = 245 and 509 / 2 = 254. On the small screen the
// height gives -160 / 2 = -80. A right shift in place of the division would turn -265 into -133.
TEST(Placement, CentresWithIntegerDivisionTowardZero) {
  EXPECT_EQ(centredPosition(1024, 768, 535, 260), (Position{244, 254}));
  EXPECT_EQ(centredPosition(1025, 769, 535, 260), (Position{245, 254}));
  // Smaller than the window: negative, rounded toward zero (-265 / 2 = -132).
  EXPECT_EQ(centredPosition(270, 100, 535, 260), (Position{-132, -80}));
}

}  // namespace
}  // namespace platform
