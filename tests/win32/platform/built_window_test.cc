// A small definition built into real windows: what the created event sees,
// where everything lands, how property writes, input and keys reach the OS
// windows and the handlers.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kinds.h"
#include "platform/placement.h"
#include "platform/win32/win32_platform.h"

namespace platform::win32 {
namespace {

constexpr std::uint32_t kWindowId = 0x7001;
// This id stands for the window itself: handleOf() gives the top-level window for it, and controls
// placed directly on the window name it as their parent.
constexpr std::uint32_t kElement = 0x06010000;
constexpr std::uint32_t kLabel = 0x11, kFrame = 0x12, kBar = 0x13, kButton = 0x14, kTabStop = 0x15,
                        kComponent = 0x16;

// ---- What the handlers saw -----------------------------------------------------------

struct Seen {
  int created = 0;
  // Starts as true so that the expected false can only come from onCreated having run.
  bool visibleAtCreated = true;
  int clicks = 0;
  int componentEvents = 0;
  Platform* platform = nullptr;
} seen;

// Runs inside buildWindow. The cast holds because these tests build through a Win32Platform only.
// The caption written here replaces the stored one, which shows that controls already accept
// property writes during the created event.
void onCreated(Platform& platform) {
  ++seen.created;
  seen.platform = &platform;
  auto& real = static_cast<Win32Platform&>(platform);
  seen.visibleAtCreated = IsWindowVisible(real.handleOf(kWindowId, kElement)) != FALSE;
  platform.setProperty({kWindowId, kLabel, label_property::kCaption}, Value::ofText("from created"));
}
void onClick(Platform&) { ++seen.clicks; }
void onComponentEvent(Platform&) { ++seen.componentEvents; }

// ---- Behaviours for the test: a fill, and a click on release over the control --------

class Plain final : public ControlBehaviour {
 public:
  void paint(Canvas& canvas, const ElementState&) override {
    canvas.fill({0, 0, canvas.width(), canvas.height()}, rgb(10, 20, 30));
  }
};

// The press takes the mouse capture so that the release arrives even when the pointer has left the
// control. The release gives the capture back and asks for a click only if it happened inside: on
// the 40 pixel wide button, x = 5 clicks and x = 100 does not.
class ClickOnRelease final : public ControlBehaviour {
 public:
  void paint(Canvas& canvas, const ElementState&) override {
    canvas.fill({0, 0, canvas.width(), canvas.height()}, rgb(0, 0, 0));
  }
  Reaction react(const InputEvent& event, const ElementState&) override {
    if (event.type == InputType::kLeftDown) return {true, Capture::kTake, false};
    if (event.type == InputType::kLeftUp) return {true, Capture::kRelease, event.inside};
    return {};
  }
};

std::unique_ptr<ControlBehaviour> makePlain(const ElementState&) { return std::make_unique<Plain>(); }
std::unique_ptr<ControlBehaviour> makeClicker(const ElementState&) {
  return std::make_unique<ClickOnRelease>();
}
// Kind::kZip has no entry, yet the definition with a component still builds, while
// Kind::kHyperLinker, also absent, makes a build fail in the last test.
constexpr KindBehaviour kKinds[] = {
    {Kind::kLabel, makePlain}, {Kind::kPicBox, makePlain}, {Kind::kPicBtn, makeClicker},
    {Kind::kSuperBtn, makePlain}};

// ---- The definition ------------------------------------------------------------------------

constexpr Setting kWindowSettings[] = {
    colourSetting(window_property::kBackgroundColour, rgb(47, 47, 47)),
    integerSetting(window_property::kStartPosition, window_property::kStartCentred),
    logicalSetting(window_property::kEscCloses, true),
    logicalSetting(window_property::kShownInTaskbar, true)};
constexpr Setting kLabelSettings[] = {textSetting(label_property::kCaption, "stored")};
constexpr Setting kFrameSettings[] = {
    integerSetting(picbox_property::kBorderStyle, static_cast<std::int32_t>(BorderStyle::kSingleLine))};
// Order matters, since the stacking test expects siblings in this sequence. The bar's parent is
// the frame, so its position counts from the frame's client area. The first flag is the initial
// visibility and the second marks a tab stop, which only kTabStop has.
constexpr ControlDefinition kControls[] = {
    {"a", "label", Kind::kLabel, kLabel, {10, 10, 100, 20}, kElement, true, false, 0, kLabelSettings},
    {"b", "frame", Kind::kPicBox, kFrame, {10, 40, 120, 30}, kElement, false, false, 0, kFrameSettings},
    {"c", "bar", Kind::kPicBox, kBar, {2, 2, 0, 18}, kFrame, true, false, 0, {}},
    {"d", "button", Kind::kPicBtn, kButton, {150, 10, 40, 20}, kElement, true, false, 0, {}},
    {"e", "tabStop", Kind::kSuperBtn, kTabStop, {150, 40, 60, 24}, kElement, true, true, 0, {}},
    {"f", "component", Kind::kZip, kComponent, {0, 0, 26, 26}, kElement, false, false, 0, {}},
};
// The component has a handler for event 1 alone, which leaves event 0 free to test the unbound
// case.
constexpr EventBinding kBindings[] = {{kElement, kCreatedEvent, onCreated, "created"},
                                      {kButton, kClickEvent, onClick, "click"},
                                      {kComponent, 1, onComponentEvent, "component event"}};
constexpr WindowDefinition kDefinition{kWindowId, kElement, {50, 50, 300, 120}, true,
                                       kWindowSettings, kControls, kBindings};

// Esc does not close this one.
constexpr Setting kNoEscSettings[] = {logicalSetting(window_property::kEscCloses, false)};
constexpr WindowDefinition kNoEscDefinition{kWindowId, kElement, {0, 0, 100, 50}, true,
                                            kNoEscSettings, {}, {}};

class BuiltWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handlers are plain functions that report through this one global, so counts from an
    // earlier test would otherwise carry over.
    seen = Seen{};
    MSG message;  // nothing left over from an earlier test, quit requests included
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  void build(const WindowDefinition& definition = kDefinition) {
    std::string problem;
    ASSERT_TRUE(platform_.buildWindow(definition, &problem)) << problem;
  }
  HWND handle(std::uint32_t id) { return platform_.handleOf(kWindowId, id); }
  // Dispatches what is queued, then ends the loop with `code` unless it ended before.
  int runQueued(int code = 77) {
    // Windows hands out the quit message only after the other posted messages, so everything
    // queued before this call is dispatched first. Getting `code` back also tells the caller that
    // nothing else ended the loop, as closing the last window would with 0.
    PostQuitMessage(code);
    return platform_.runMessageLoop();
  }

  Win32Platform platform_{kKinds};
};

TEST_F(BuiltWindowTest, CreatedEventRunsOnceWhileHiddenThenTheWindowShowsCentred) {
  build();
  EXPECT_EQ(seen.created, 1);
  EXPECT_FALSE(seen.visibleAtCreated);
  HWND top = handle(kElement);
  EXPECT_TRUE(IsWindowVisible(top));
  // Filled with "x" beforehand, so the empty title has to come from the window.
  char title[32] = "x";
  GetWindowTextA(top, title, sizeof title);
  EXPECT_STREQ(title, "");
  // Without a caption bar the client area can equal the outer size, which the 300 by 120 checks
  // below depend on.
  EXPECT_FALSE(GetWindowLongA(top, GWL_STYLE) & WS_CAPTION);
  EXPECT_TRUE(GetWindowLongA(top, GWL_EXSTYLE) & WS_EX_APPWINDOW);
  RECT outer, client;
  GetWindowRect(top, &outer);
  GetClientRect(top, &client);
  Position centre = centredPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 300, 120);
  EXPECT_EQ(outer.left, centre.x);
  EXPECT_EQ(outer.top, centre.y);
  EXPECT_EQ(client.right, 300);  // borderless: the client size is the size
  EXPECT_EQ(client.bottom, 120);
  // What the handler wrote is there once the window shows.
  char caption[32] = {};
  GetWindowTextA(handle(kLabel), caption, sizeof caption);
  EXPECT_STREQ(caption, "from created");
}

TEST_F(BuiltWindowTest, ControlsAreStackedInStoredOrderAndChildrenReparented) {
  build();
  HWND top = handle(kElement);
  std::vector<HWND> order;
  // GW_CHILD gives the topmost child and GW_HWNDNEXT goes downwards, so the label, stored first,
  // lies on top. Only direct children are visited, which is why the bar is not in the expected
  // list.
  for (HWND child = GetWindow(top, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    order.push_back(child);
  }
  EXPECT_EQ(order, (std::vector<HWND>{handle(kLabel), handle(kFrame), handle(kButton), handle(kTabStop),
                                      handle(kComponent)}));
  EXPECT_EQ(GetParent(handle(kBar)), handle(kFrame));
  RECT bar, frameClient;
  GetWindowRect(handle(kBar), &bar);
  // GetWindowRect gives screen coordinates; mapping the rectangle as two points turns both corners
  // into the frame's client coordinates.
  MapWindowPoints(HWND_DESKTOP, handle(kFrame), reinterpret_cast<POINT*>(&bar), 2);
  EXPECT_EQ(bar.left, 2);
  EXPECT_EQ(bar.top, 2);
  GetClientRect(handle(kFrame), &frameClient);  // inside the single-line border
  // The border takes one pixel on each side: 120 - 2 = 118 across and 30 - 2 = 28 down.
  EXPECT_EQ(frameClient.right, 118);
  EXPECT_EQ(frameClient.bottom, 28);
  EXPECT_TRUE(IsWindowVisible(handle(kLabel)));
  EXPECT_FALSE(IsWindowVisible(handle(kFrame)));
  EXPECT_FALSE(IsWindowVisible(handle(kComponent)));  // a component is never shown
}

TEST_F(BuiltWindowTest, PropertyWritesReachTheOsWindows) {
  build();
  // The bar is defined as visible, but IsWindowVisible also asks about every ancestor, so it
  // counts as hidden until the frame is shown.
  platform_.setProperty({kWindowId, kFrame, kVisible}, Value::logical(true));
  EXPECT_TRUE(IsWindowVisible(handle(kFrame)));
  EXPECT_TRUE(IsWindowVisible(handle(kBar)));  // shown with its parent
  // Widths are limited on writing: -3 becomes 0 and 40000 becomes 32627. The limited value must
  // show both in the real window and in what getProperty returns.
  struct Case {
    std::int32_t written, stored;
  } cases[] = {{500, 500}, {-3, 0}, {40000, 32627}};
  for (const Case& c : cases) {
    platform_.setProperty({kWindowId, kBar, kWidth}, Value::integer(c.written));
    RECT bar;
    GetWindowRect(handle(kBar), &bar);
    MapWindowPoints(HWND_DESKTOP, handle(kFrame), reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.right - bar.left, c.stored) << c.written;
    // Writing the width must leave the position and the height as they were.
    EXPECT_EQ(bar.left, 2);
    EXPECT_EQ(bar.bottom - bar.top, 18);
    EXPECT_EQ(platform_.getProperty({kWindowId, kBar, kWidth}).asInteger(), c.stored);
  }
  platform_.setProperty({kWindowId, kLabel, kVisible}, Value::logical(false));
  EXPECT_FALSE(IsWindowVisible(handle(kLabel)));
  // A value of no type clears the caption and reads back as empty text.
  platform_.setProperty({kWindowId, kLabel, label_property::kCaption}, Value::none());
  EXPECT_EQ(platform_.getProperty({kWindowId, kLabel, label_property::kCaption}).asText(), "");
  // An unknown control, or an unknown window on the next line, gives a value of type kNone rather
  // than a failure.
  EXPECT_EQ(platform_.getProperty({kWindowId, 0x99, kWidth}).type, ValueType::kNone);
  EXPECT_EQ(platform_.getProperty({0x7002, kLabel, kWidth}).type, ValueType::kNone);
}

TEST_F(BuiltWindowTest, AButtonReleasedOverItFiresItsClick) {
  build();
  HWND button = handle(kButton);
  // SendMessageA calls the window procedure directly, so the click has been counted when the
  // release returns and no message loop is needed.
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(seen.clicks, 1);
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(100, 5));  // released elsewhere
  EXPECT_EQ(seen.clicks, 1);
  // The capture must be free after a release outside as well, or later mouse input would keep
  // going to the button.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(BuiltWindowTest, ComponentsResolveAndFireTheirBoundEvents) {
  build();
  std::optional<ComponentInstance> component = platform_.resolveComponent({kWindowId, kComponent});
  ASSERT_TRUE(component);
  EXPECT_TRUE(platform_.windowExists(component->window));
  // The label exists in the same window, so this refusal comes from its kind and not from an
  // unknown id.
  EXPECT_FALSE(platform_.resolveComponent({kWindowId, kLabel}));  // not a component
  EXPECT_FALSE(platform_.resolveComponent({0x7002, kComponent}));
  EXPECT_TRUE(platform_.fireEvent({kWindowId, kComponent}, 1, 50).handlerRan);
  EXPECT_EQ(seen.componentEvents, 1);
  EXPECT_FALSE(platform_.fireEvent({kWindowId, kComponent}, 0, 0).handlerRan);  // nothing bound
  // Destroying the top-level window destroys its children too, so the component's window, still
  // known by its old handle value, no longer exists.
  DestroyWindow(handle(kElement));
  EXPECT_FALSE(platform_.windowExists(component->window));
}

TEST_F(BuiltWindowTest, EscClosesTheLastWindowAndEndsTheLoopWithZero) {
  build();
  HWND top = handle(kElement);
  // The key goes to a child control, so Esc has to close the window whichever of its controls
  // receives the message.
  PostMessageA(handle(kLabel), WM_KEYDOWN, VK_ESCAPE, 0);
  // The test posts no quit request itself; the loop ends only because closing the last window
  // causes one, with code 0.
  EXPECT_EQ(platform_.runMessageLoop(), 0);
  EXPECT_FALSE(IsWindow(top));
}

TEST_F(BuiltWindowTest, EscDoesNothingWhenTheWindowSaysSo) {
  build(kNoEscDefinition);
  PostMessageA(handle(kElement), WM_KEYDOWN, VK_ESCAPE, 0);
  // A result of 0 here would mean that Esc had closed the window; 77 is the test's own request.
  EXPECT_EQ(runQueued(), 77);
  EXPECT_TRUE(IsWindow(handle(kElement)));
}

TEST_F(BuiltWindowTest, FocusGoesToTheTabStopAndTabKeepsItThere) {
  build();
  // The top-level window does not keep the focus but passes it to the one control marked as a tab
  // stop.
  SetFocus(handle(kElement));
  EXPECT_EQ(GetFocus(), handle(kTabStop));
  // With a single tab stop, Tab comes round to the same control. Enter is sent as well to show
  // that it neither moves the focus nor closes the window.
  PostMessageA(handle(kTabStop), WM_KEYDOWN, VK_TAB, 0);
  PostMessageA(handle(kTabStop), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(runQueued(), 77);
  EXPECT_EQ(GetFocus(), handle(kTabStop));
  EXPECT_TRUE(IsWindow(handle(kElement)));
}

TEST_F(BuiltWindowTest, AnInvalidDefinitionOrAMissingKindBuildsNothing) {
  // The parent id 0x99 belongs to neither the window nor a control, which makes the definition
  // invalid.
  static constexpr ControlDefinition kOrphan[] = {
      {"a", "orphan", Kind::kLabel, 0x21, {0, 0, 10, 10}, 0x99, true, false, 0, {}}};
  constexpr WindowDefinition kInvalid{kWindowId, kElement, {0, 0, 10, 10}, true, {}, kOrphan, {}};
  std::string problem;
  EXPECT_FALSE(platform_.buildWindow(kInvalid, &problem));
  EXPECT_NE(problem.find("invalid"), std::string::npos) << problem;
  // After a failed build the id must not lead to a window, so nothing half built stays registered.
  EXPECT_EQ(platform_.handleOf(kWindowId, kElement), nullptr);

  // This definition has a valid parent, so the failure comes from the kind, and the problem text
  // has to name it.
  static constexpr ControlDefinition kLink[] = {
      {"a", "link", Kind::kHyperLinker, 0x22, {0, 0, 10, 10}, kElement, true, false, 0, {}}};
  constexpr WindowDefinition kUnknownKind{kWindowId, kElement, {0, 0, 10, 10}, true, {}, kLink, {}};
  EXPECT_FALSE(platform_.buildWindow(kUnknownKind, &problem));
  EXPECT_NE(problem.find("HyperLinker"), std::string::npos) << problem;
  EXPECT_EQ(platform_.handleOf(kWindowId, kElement), nullptr);
  // Both failed builds come before this loop. Had cleaning up after them posted a quit request as
  // closing the last window does, the loop could have ended with 0 instead of 77.
  EXPECT_EQ(runQueued(), 77);  // and no quit request was left behind
}

}  // namespace
}  // namespace platform::win32
