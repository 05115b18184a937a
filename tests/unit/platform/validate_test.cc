// A small valid definition, then one broken property at a time: each must be
// refused with a report that names what is wrong.
#include "platform/validate.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/kinds.h"

namespace platform {
namespace {

// Runs validateDefinition over one consistent window definition and over copies of it that each
// have a single fault. Fixture holds the parts in vectors that a case can change; validate() joins
// them into a WindowDefinition only when called, so the change has to come first. The result
// carries a flag and a problem text, and the tests check both. noHandler does nothing because
// bindings are only inspected for having a handler.
void noHandler(Platform&) {}

// Serves as the window's own id, as the parent id of its top-level controls and as the element id
// in its event binding.
constexpr std::uint32_t kWindow = 0x06010000;

// A window with a label, a box, a ZIP unit and a button inside the box, in
// mutable copies so that each case can break one thing.
struct Fixture {
  // Cases change these two lists rather than the settings inside `controls`, which validate()
  // overwrites for the label.
  std::vector<Setting> windowSettings{colourSetting(window_property::kBackgroundColour, rgb(1, 2, 3))};
  std::vector<Setting> labelSettings{textSetting(label_property::kCaption, "a"),
                                     integerSetting(label_property::kHorizontalAlignment, 1)};
  // The order matters: a parent must stand before its children. The button at index 3 names parent
  // 12, the box at index 1. Cases pick controls by index, so a new entry belongs at the end.
  std::vector<ControlDefinition> controls{
      {"l", "label", Kind::kLabel, 11, {0, 0, 10, 10}, kWindow, true, false, 0, {}},
      {"b", "box", Kind::kPicBox, 12, {0, 0, 50, 20}, kWindow, true, false, 0, {}},
      {"z", "zip", Kind::kZip, 14, {0, 0, 26, 26}, kWindow, false, false, 0, {}},
      {"k", "button", Kind::kPicBtn, 13, {1, 1, 5, 5}, 12, true, false, 0, {}},
  };
  // Index 0 binds the window, index 1 the button's click; the binding cases change index 1.
  std::vector<EventBinding> bindings{{kWindow, kCreatedEvent, noHandler, "created"},
                                     {13, kClickEvent, noHandler, "click"}};

  Validation validate() {
    // Set this late because a case may push to labelSettings, and a vector that grows can move its
    // elements; a view taken earlier would then point at freed memory.
    controls[0].settings = labelSettings;
    WindowDefinition definition{1, kWindow, {0, 0, 100, 50}, true, windowSettings, controls, bindings};
    return validateDefinition(definition);
  }
};

// Gives the refusals below their meaning: the unbroken fixture passes, so each refusal comes from
// the one change made.
TEST(ValidateDefinition, AcceptsAConsistentDefinition) {
  Fixture fixture;
  Validation result = fixture.validate();
  EXPECT_TRUE(result.valid) << result.problem;
}

struct BrokenCase {
  const char* label;
  // Runs on a fresh fixture before validate() and should make exactly one fault.
  std::function<void(Fixture&)> breakIt;
  // A piece of the expected report, not its whole text, so the wording around it may change.
  const char* reportMentions;
};

TEST(ValidateDefinition, RefusesEachKindOfFault) {
  // Each change leaves the other rules intact. Parent 12 exists but stands after the label at
  // index 0, so only the order is wrong. ZIP unit 14 stands before the button, so only its kind is
  // wrong. Element 11 exists, so the moved click binding fails on the event alone.
  const BrokenCase cases[] = {
      {"duplicate control id", [](Fixture& f) { f.controls[1].controlId = 11; }, "used twice"},
      {"control id equal to the window's", [](Fixture& f) { f.controls[1].controlId = kWindow; }, "used twice"},
      {"duplicate identifier", [](Fixture& f) { f.controls[1].identifier = "label"; }, "identifier used twice"},
      {"missing parent", [](Fixture& f) { f.controls[3].parentId = 99; }, "parent"},
      {"parent stored after the child", [](Fixture& f) { f.controls[0].parentId = 12; }, "parent"},
      {"ZIP unit as parent", [](Fixture& f) { f.controls[3].parentId = 14; }, "ZIP"},
      {"negative width", [](Fixture& f) { f.controls[0].geometry.width = -1; }, "width"},
      {"height over the limit", [](Fixture& f) { f.controls[0].geometry.height = kMaxExtent + 1; }, "height"},
      {"unknown kind property", [](Fixture& f) { f.labelSettings.push_back(integerSetting(30, 0)); }, "no such property"},
      {"common property as a setting", [](Fixture& f) { f.labelSettings.push_back(integerSetting(kWidth, 3)); }, "common"},
      {"wrong type", [](Fixture& f) { f.labelSettings[1] = textSetting(label_property::kHorizontalAlignment, "x"); }, "wrong type"},
      {"property set twice", [](Fixture& f) { f.labelSettings.push_back(textSetting(label_property::kCaption, "b")); }, "twice"},
      {"text setting without text", [](Fixture& f) { f.labelSettings[0].text = nullptr; }, "text missing"},
      {"window setting of a label's number", [](Fixture& f) { f.windowSettings.push_back(integerSetting(32, 0)); }, "window property 32"},
      {"binding to a missing element", [](Fixture& f) { f.bindings[1].elementId = 77; }, "no element"},
      {"event the kind does not fire", [](Fixture& f) { f.bindings[1].elementId = 11; }, "has no event"},
      {"binding without handler", [](Fixture& f) { f.bindings[1].handler = nullptr; }, "no handler"},
      {"event bound twice", [](Fixture& f) { f.bindings.push_back(f.bindings[1]); }, "bound twice"},
  };
  for (const BrokenCase& broken : cases) {
    // Made anew for each case so that faults do not pile up.
    Fixture fixture;
    broken.breakIt(fixture);
    Validation result = fixture.validate();
    EXPECT_FALSE(result.valid) << broken.label;
    // Being refused is not enough: the text must show that it was for the intended fault.
    EXPECT_NE(result.problem.find(broken.reportMentions), std::string::npos)
        << broken.label << ": " << result.problem;
  }
}

}  // namespace
}  // namespace platform
