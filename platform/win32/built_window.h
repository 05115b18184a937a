// One window built from its definition: the OS windows of the window and of
// each control, the live properties, and the message handling that the one
// window procedure passes every message to.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/platform.h"
#include "platform/win32/gdi_canvas.h"
#include "platform/win32/owned.h"
#include "platform/window_state.h"

namespace platform::win32 {

class Win32Platform;

class BuiltWindow {
 public:
  BuiltWindow(Win32Platform& platform, const WindowDefinition& definition);
  ~BuiltWindow();
  BuiltWindow(const BuiltWindow&) = delete;
  BuiltWindow& operator=(const BuiltWindow&) = delete;

  // Building steps 1 to 5: the window hidden, the controls, re-parenting,
  // stacking in stored order, each control shown or hidden as stored.
  bool create(std::string* problem);
  // Step 6: the created event.
  void fireCreated();
  // Step 7: shown and activated, when it still exists and is visible.
  void showAndActivate();
  // Destroys the OS windows, when they still exist.
  void destroy();

  std::uint32_t windowId() const { return state_.definition().windowId; }
  const WindowDefinition& definition() const { return state_.definition(); }
  WindowState& state() { return state_; }
  HWND top() const;
  HWND handleOf(std::uint32_t elementId) const;
  bool alive() const;

  // Carries out what a write of property `number` changed.
  void apply(std::uint32_t elementId, std::int32_t number, Change change);
  // Runs the handler bound to (element, event), when there is one.
  EventOutcome fire(std::uint32_t elementId, std::int32_t eventIndex);
  // The control the focus goes to when the window gets it: the one that
  // had it last, else the visible, enabled tab stop with the lowest tab
  // order number; nullptr when there is none.
  HWND focusTarget() const;
  HWND firstTabStop() const;

  // An element's OS window and behaviour; index 0 is the window itself.
  struct Element {
    Element(BuiltWindow* ownerWindow, std::size_t elementIndex)
        : owner(ownerWindow), index(elementIndex) {}
    BuiltWindow* owner;
    std::size_t index;  // into state().elements()
    HWND handle = nullptr;
    std::unique_ptr<ControlBehaviour> behaviour;  // none for the window and a component
    bool trackingLeave = false;
    bool releasingCapture = false;
    OffScreenImage offScreen;  // what each paint is composed in
  };
  LRESULT handle(Element& element, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  bool createControl(std::size_t index, std::string* problem);
  LRESULT handleTop(Element& element, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleControl(Element& element, UINT message, WPARAM wParam, LPARAM lParam);
  void react(Element& element, const InputEvent& event);

  Win32Platform& platform_;
  WindowState state_;
  std::vector<std::unique_ptr<Element>> elements_;
  HWND lastFocus_ = nullptr;
  Owned<Icon> bigIcon_;  // destroyed after the window, in the destructor's body
  Owned<Icon> smallIcon_;
};

}  // namespace platform::win32
