// The platform's windows: building them, the message loop and the keys it
// owns, the delay, properties, messages, the components' events, the end.
#include "platform/win32/win32_platform.h"

#include <ole2.h>

#include "platform/kinds.h"
#include "platform/validate.h"
#include "platform/win32/built_window.h"
#include "platform/win32/system_text.h"
#include "port/port.h"

namespace platform::win32 {

Win32Platform::Win32Platform(std::span<const KindBehaviour> kinds) : kinds_(kinds) {}

Win32Platform::~Win32Platform() {
  destroyWindows();
  if (callWindow_ != nullptr) DestroyWindow(callWindow_);
}

void Win32Platform::destroyWindows() {
  // Every OS window goes while the list still holds them all, and no quit
  // request follows: the program (or a test) is already ending.
  shuttingDown_ = true;
  for (const auto& window : windows_) window->destroy();
  windows_.clear();
  shuttingDown_ = false;
}

const KindBehaviour* Win32Platform::behaviourOf(Kind kind) const {
  for (const KindBehaviour& behaviour : kinds_) {
    if (behaviour.kind == kind) return &behaviour;
  }
  return nullptr;
}

BuiltWindow* Win32Platform::find(std::uint32_t windowId) const {
  for (const auto& window : windows_) {
    if (window->windowId() == windowId && window->alive()) return window.get();
  }
  return nullptr;
}

HWND Win32Platform::handleOf(std::uint32_t windowId, std::uint32_t elementId) const {
  BuiltWindow* window = find(windowId);
  return window == nullptr ? nullptr : window->handleOf(elementId);
}

// ---- Windows ------------------------------------------------------------------------------

bool Win32Platform::buildWindow(const WindowDefinition& definition, std::string* problem) {
  Validation validation = validateDefinition(definition);
  if (!validation.valid) {
    *problem = "the window definition is invalid: " + validation.problem;
    return false;
  }
  windows_.push_back(std::make_unique<BuiltWindow>(*this, definition));
  BuiltWindow& window = *windows_.back();
  if (!window.create(problem)) {
    shuttingDown_ = true;  // a half-built window goes without a quit request
    window.destroy();
    shuttingDown_ = false;
    windows_.pop_back();
    return false;
  }
  window.fireCreated();
  window.showAndActivate();
  return true;
}

void Win32Platform::windowDestroyed() {
  // Called from WM_DESTROY, while the window being destroyed still exists.
  if (shuttingDown_) return;
  int alive = 0;
  for (const auto& window : windows_) {
    if (window->alive()) ++alive;
  }
  if (alive <= 1) PostQuitMessage(closeExitCode_);
}

bool Win32Platform::preTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.hwnd == nullptr) return false;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  for (const auto& window : windows_) {
    if (!window->alive() || window->top() != root) continue;
    const ElementState& settings = window->state().elements()[0];
    switch (message.wParam) {
      case VK_ESCAPE:
        if (!settings.logical(window_property::kEscCloses)) return false;
        PostMessageW(root, WM_CLOSE, /*wParam=*/0, /*lParam=*/0);
        return true;
      case VK_TAB:
        if (HWND first = window->firstTabStop()) SetFocus(first);
        return true;
      case VK_RETURN:  // no default button, and Enter does not move the focus
      case VK_F1:      // no help
        return true;
      default:
        return false;
    }
  }
  return false;
}

int Win32Platform::runMessageLoop() {
  MSG message;
  for (;;) {
    BOOL got = GetMessageW(&message, /*hWnd=*/nullptr, /*wMsgFilterMin=*/0, /*wMsgFilterMax=*/0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return 1;
    if (preTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// ---- The delay: a wait that keeps the window alive ------------------------------------------

bool Win32Platform::delay(std::int32_t milliseconds) {
  if (milliseconds <= 0) return true;
  const DWORD start = GetTickCount();
  const DWORD span = static_cast<DWORD>(milliseconds);
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, /*hWnd=*/nullptr, /*wMsgFilterMin=*/0, /*wMsgFilterMax=*/0,
                        PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));  // left for the message loop
        return false;
      }
      if (preTranslate(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    const DWORD elapsed = GetTickCount() - start;  // wraps correctly
    if (elapsed >= span) return true;
    MsgWaitForMultipleObjects(/*nCount=*/0, /*pHandles=*/nullptr, /*fWaitAll=*/FALSE,
                              span - elapsed, QS_ALLINPUT);
  }
}

std::uint32_t Win32Platform::tickCount() { return GetTickCount(); }

// ---- Properties ----------------------------------------------------------------------------

Value Win32Platform::getProperty(const ControlAddress& address) {
  BuiltWindow* window = find(address.windowId);
  if (window == nullptr) return Value::none();
  std::optional<Value> value = window->state().get(address.controlId, address.property);
  return value ? *value : Value::none();
}

void Win32Platform::setProperty(const ControlAddress& address, const Value& value) {
  BuiltWindow* window = find(address.windowId);
  if (window == nullptr) return;
  Change change = window->state().set(address.controlId, address.property, value);
  window->apply(address.controlId, address.property, change);
}

// ---- Components -------------------------------------------------------------------------------

// Called from the extraction, which may run off the window's thread: the
// window's state is read and its handlers run on the window's thread.

std::optional<ComponentInstance> Win32Platform::resolveComponent(ComponentReference reference) {
  std::optional<ComponentInstance> instance;
  onWindowThread([&] {
    BuiltWindow* window = find(reference.windowId);
    if (window == nullptr) return;
    const ElementState* component = window->state().find(reference.componentId);
    if (component == nullptr || component->kind != Kind::kZip) return;
    instance = ComponentInstance{
        reference, reinterpret_cast<std::uintptr_t>(window->handleOf(reference.componentId))};
  });
  return instance;
}

EventOutcome Win32Platform::fireEvent(ComponentReference component, std::int32_t eventIndex,
                                      std::int32_t) {
  EventOutcome outcome{false, false, false};
  onWindowThread([&] {
    BuiltWindow* window = find(component.windowId);
    if (window != nullptr) outcome = window->fire(component.componentId, eventIndex);
  });
  return outcome;
}

bool Win32Platform::windowExists(std::uintptr_t window) {
  return window != 0 && IsWindow(reinterpret_cast<HWND>(window)) != FALSE;
}

// ---- Messages ----------------------------------------------------------------------------------

void Win32Platform::showMessage(const char* title, const char* text) {
  HWND owner = GetActiveWindow();
  MessageBoxW(owner, wideText(text).c_str(), wideText(title).c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// ---- Ending -----------------------------------------------------------------------------------

void Win32Platform::endProgram(std::int32_t exitCode) {
  if (closeWhileBusy()) return;  // the work stops first; its caller then ends the program
  destroyWindows();
  OleUninitialize();
  ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace platform::win32
