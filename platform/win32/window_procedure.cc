// The one window procedure and what it does with each message: the window
// paints its background and hands the focus on; a control paints through
// its kind's behaviour and turns pointer, key and focus messages into the
// behaviour's input, then carries out the reaction.
#include <windows.h>
#include <shellapi.h>
#include <windowsx.h>

#include "platform/kinds.h"
#include "platform/win32/built_window.h"
#include "platform/win32/gdi_canvas.h"
#include "platform/win32/user_shell.h"
#include "platform/win32/system_text.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/window_class.h"

namespace platform::win32 {
namespace {

// Routes each message to the element it belongs to and turns control input into behaviour.
// windowProcedure finds the Element in the window's user data and calls its owner's handle, which
// sends index 0 to handleTop and the rest to handleControl. Control messages become InputEvents
// for react, which asks the behaviour for a Reaction and carries it out in a fixed order. An
// Element must stay at its address from WM_NCCREATE to WM_NCDESTROY, because the window keeps a
// raw pointer to it.
constexpr wchar_t kClassName[] = L"BrisolanSetupWindow";

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* element = static_cast<BuiltWindow::Element*>(create->lpCreateParams);
    // Stored here, not after CreateWindowExW returns, because messages sent during creation
    // already reach the handlers, which read element.handle.
    element->handle = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(element));
  }
  auto* element = reinterpret_cast<BuiltWindow::Element*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Windows can send messages before WM_NCCREATE, such as WM_GETMINMAXINFO; no element is attached
  // yet.
  if (element == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // WM_NCDESTROY is the last message a window gets. Clearing both directions here keeps the
    // window from reaching the element and the element from naming a dead handle.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    element->handle = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return element->owner->handle(*element, message, wParam, lParam);
}

bool pointInside(HWND window, LPARAM lParam) {
  RECT client;
  GetClientRect(window, &client);
  // The coordinates are signed: under capture, a pointer left of or above the control gives
  // negative values. PtInRect leaves out the right and bottom edges, so in a client area 100 wide
  // x = 99 is inside and x = 100 is not.
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return PtInRect(&client, point) != FALSE;
}

bool anyButtonHeld(WPARAM wParam) {
  return (wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2)) != 0;
}

Key keyOf(WPARAM wParam) { return wParam == VK_SPACE ? Key::kSpace : Key::kOther; }

// One of the system's cursors by its number (IDC_ARROW, IDC_HAND).
HCURSOR systemCursor(LPCSTR number) {
  // The pointer only carries a small resource number and is never dereferenced; the casts bring it
  // into the form the W function takes.
  return LoadCursorW(/*hInstance=*/nullptr, MAKEINTRESOURCEW(reinterpret_cast<std::uintptr_t>(number)));
}

}  // namespace

const wchar_t* windowClassName() {
  // The static runs its initialiser once, so a failed registration is remembered too and not tried
  // again.
  static const bool registered = [] {
    // Cursor and background brush stay null, so the WM_SETCURSOR and WM_PAINT cases have to supply
    // both.
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
  }();
  return registered ? kClassName : nullptr;
}

HFONT defaultGuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

LRESULT BuiltWindow::handle(Element& element, UINT message, WPARAM wParam, LPARAM lParam) {
  if (element.index == 0) return handleTop(element, message, wParam, lParam);
  return handleControl(element, message, wParam, lParam);
}

LRESULT BuiltWindow::handleTop(Element& element, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = element.handle;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills everything
    case WM_PAINT: {
      Colour background = state_.elements()[0].colour(window_property::kBackgroundColour);
      paintOffScreen(window, defaultGuiFont(), element.offScreen, [&](Canvas& canvas) {
        canvas.fill({0, 0, canvas.width(), canvas.height()}, backgroundColour(canvas, background));
      });
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window, focus)) lastFocus_ = focus;
        return 0;
      }
      if (HWND target = focusTarget()) {
        SetFocus(target);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (HWND target = focusTarget()) SetFocus(target);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(systemCursor(IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_CLOSE:
      if (platform_.closeWhileBusy()) return 0;  // closed once the install has stopped
      if (fire(state_.definition().elementId, kCloseRequestEvent).handlerRan) return 0;
      break;
    case WM_DESTROY:
      platform_.windowDestroyed();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT BuiltWindow::handleControl(Element& element, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = element.handle;
  // An element without a behaviour gets default handling only.
  if (!element.behaviour) return DefWindowProcW(window, message, wParam, lParam);
  const ElementState& state = state_.elements()[element.index];
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paintOffScreen(window, defaultGuiFont(), element.offScreen,
                     [&](Canvas& canvas) { element.behaviour->paint(canvas, state); });
      return 0;
    case WM_MOUSEMOVE:
      if (!element.trackingLeave) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
        // Leave tracking ends with each WM_MOUSELEAVE, so it is asked for again on the first move
        // after one. If the call fails, the flag stays false and the next move retries.
        element.trackingLeave = TrackMouseEvent(&track) != FALSE;
      }
      react(element, {InputType::kPointerMove, pointInside(window, lParam),
                      (wParam & MK_LBUTTON) != 0, anyButtonHeld(wParam)});
      return 0;
    case WM_MOUSELEAVE: {
      element.trackingLeave = false;
      // WM_MOUSELEAVE carries no button state, so it is read from the keyboard state. The high bit
      // means held: 0x8001 counts, while 0x0001, only toggled, does not.
      bool left = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
      bool any = left || (GetKeyState(VK_RBUTTON) & 0x8000) != 0 ||
                 (GetKeyState(VK_MBUTTON) & 0x8000) != 0;
      react(element, {InputType::kPointerLeave, false, left, any});
      return 0;
    }
    case WM_LBUTTONDOWN:
      // SetFocus sends the focus messages before it returns, so the behaviour sees the focus
      // change before kLeftDown.
      if (state.definition->tabStop) SetFocus(window);
      // Over the control, or anywhere while it holds the capture.
      react(element, {InputType::kLeftDown, pointInside(window, lParam), true, true});
      return 0;
    case WM_LBUTTONUP:
      react(element, {InputType::kLeftUp, pointInside(window, lParam), false, anyButtonHeld(wParam)});
      return 0;
    case WM_CAPTURECHANGED:
      // lParam names the window gaining the capture. Only a loss to another window or to none, not
      // caused by react's own release, is reported as kCaptureLost.
      if (!element.releasingCapture && reinterpret_cast<HWND>(lParam) != window) {
        react(element, {InputType::kCaptureLost});
      }
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: {
      InputEvent event{message == WM_KEYDOWN ? InputType::kKeyDown : InputType::kKeyUp};
      event.key = keyOf(wParam);
      react(element, event);
      return 0;
    }
    case WM_SETFOCUS:
      react(element, {InputType::kFocusGained});
      return 0;
    case WM_KILLFOCUS:
      react(element, {InputType::kFocusLost});
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        bool hand = element.behaviour->pointer(state) == PointerShape::kHand;
        SetCursor(systemCursor(hand ? IDC_HAND : IDC_ARROW));
        return TRUE;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Carries out a Reaction in order: redraw, capture, address, click. SetCapture, ReleaseCapture and
// UpdateWindow send messages at once, so this can be entered again for the same element before it
// returns.
void BuiltWindow::react(Element& element, const InputEvent& event) {
  HWND window = element.handle;
  const ElementState& state = state_.elements()[element.index];
  Reaction reaction = element.behaviour->react(event, state);
  if (reaction.redraw) {
    InvalidateRect(window, /*lpRect=*/nullptr, /*bErase=*/FALSE);
    // Paints now instead of waiting for the queue, so the new look shows before an address opens
    // or a click handler runs for long.
    UpdateWindow(window);
  }
  if (reaction.capture == Capture::kTake && GetCapture() != window) SetCapture(window);
  if (reaction.capture == Capture::kRelease && GetCapture() == window) {
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns; the flag tells that handler the
    // loss was asked for.
    element.releasingCapture = true;
    ReleaseCapture();
    element.releasingCapture = false;
  }
  if (!reaction.open.empty() && openAddress(window, reaction.open.c_str())) {
    // The behaviour hears of success only; after a failed open it gets no event. The nested
    // reaction is carried out in full before this one's click.
    react(element, {InputType::kAddressOpened});
  }
  // Last: the handler may open a modal dialog or end the program.
  if (reaction.click) fire(state.id, kClickEvent);
}

}  // namespace platform::win32
