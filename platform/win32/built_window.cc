// Building a window from its definition, applying property writes to the OS
// windows, firing bound handlers, and choosing where the focus goes.
#include "platform/win32/built_window.h"

#include "platform/kinds.h"
#include "platform/placement.h"
#include "platform/win32/system_text.h"
#include "platform/win32/window_class.h"
#include "platform/win32/win32_platform.h"

namespace platform::win32 {
namespace {

// The two style words CreateWindowExW takes; createControl joins `style` with its own flags and
// passes `exStyle` as it is.
struct Styles {
  DWORD style;
  DWORD exStyle;
};

// The OS window styles of a border style; a Label's gradient border is drawn
// by the label itself.
Styles borderStyles(std::int32_t border) {
  switch (static_cast<BorderStyle>(border)) {
    case BorderStyle::kSunken: return {0, WS_EX_CLIENTEDGE};
    case BorderStyle::kRaised: return {WS_DLGFRAME, 0};
    case BorderStyle::kThin: return {0, WS_EX_STATICEDGE};
    case BorderStyle::kClientAndDialog: return {WS_DLGFRAME, WS_EX_CLIENTEDGE};
    case BorderStyle::kSingleLine: return {WS_BORDER, 0};
    // Any other number, including one outside the enumeration, gives no border instead of an
    // error.
    default: return {0, 0};
  }
}

// Call it right after the failing step, as a later Windows call can replace the error number.
std::string describeLastError(const char* step) {
  return std::string(step) + " failed (system error " + std::to_string(GetLastError()) + ")";
}

// The program's application icon at SIZE x SIZE pixels, scaled by Windows
// from the group's 48 x 48 images.
HICON loadIcon(int size) {
  // Loaded without LR_SHARED, so the caller owns the icon and must destroy it; null when it cannot
  // be loaded.
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"DEFAULT_ICON", IMAGE_ICON,
                                       size, size, /*fuLoad=*/0));
}

}  // namespace

BuiltWindow::BuiltWindow(Win32Platform& platform, const WindowDefinition& definition)
    : platform_(platform), state_(definition) {}

BuiltWindow::~BuiltWindow() { destroy(); }

void BuiltWindow::destroy() {
  // DestroyWindow takes the child windows along, so the controls need no calls of their own. It
  // works only on the thread that created the window.
  if (alive()) DestroyWindow(top());
}

HWND BuiltWindow::top() const { return elements_.empty() ? nullptr : elements_[0]->handle; }

// A handle can outlast its window, for instance after the system closed it, so a non-null handle
// alone proves nothing.
bool BuiltWindow::alive() const { return top() != nullptr && IsWindow(top()); }

HWND BuiltWindow::handleOf(std::uint32_t elementId) const {
  // Elements hold no id of their own; `index` leads to the state that does. An unknown id gives
  // null.
  for (const auto& element : elements_) {
    if (state_.elements()[element->index].id == elementId) return element->handle;
  }
  return nullptr;
}

// ---- Building ----------------------------------------------------------------------------

bool BuiltWindow::create(std::string* problem) {
  const wchar_t* className = windowClassName();
  if (className == nullptr) {
    *problem = describeLastError("registering the window class");
    return false;
  }
  ElementState& window = state_.elements()[0];
  if (window.integer(window_property::kStartPosition) == window_property::kStartCentred) {
    Position centre = centredPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                      window.geometry.width, window.geometry.height);
    // The centre replaces the stored position, so the state agrees with where the window is
    // created.
    window.geometry.left = centre.x;
    window.geometry.top = centre.y;
  }
  // Border style 0: no title bar, no frame, so the client size is the size.
  DWORD exStyle = window.logical(window_property::kShownInTaskbar) ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
  if (window.logical(window_property::kAlwaysOnTop)) exStyle |= WS_EX_TOPMOST;
  // The element exists before its window because messages arrive during CreateWindowExW, which is
  // handed its address. That address holds when the vector grows, since the vector stores
  // pointers.
  elements_.push_back(std::make_unique<Element>(this, 0));
  const std::wstring title = wideText(window.text(window_property::kTitle));
  // The returned handle is not stored here: the element's own `handle` has to be set during
  // creation, because createControl reads it through top(). Without WS_VISIBLE the window stays
  // hidden until showAndActivate.
  HWND handle = CreateWindowExW(exStyle, className, title.c_str(), WS_POPUP | WS_CLIPCHILDREN,
                                window.geometry.left, window.geometry.top, window.geometry.width,
                                window.geometry.height, /*hWndParent=*/nullptr, /*hMenu=*/nullptr,
                                GetModuleHandleW(nullptr), elements_[0].get());
  if (handle == nullptr) {
    *problem = describeLastError("creating the window");
    return false;
  }
  bigIcon_.reset(loadIcon(32));
  smallIcon_.reset(loadIcon(16));
  // A missing icon is no failure; the window is built without it.
  if (bigIcon_) {
    SendMessageW(handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
  }
  if (smallIcon_) {
    SendMessageW(handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
  }

  std::vector<ElementState>& elements = state_.elements();
  // Each call appends one element, which keeps elements_[i] and the state's entry i in step; the
  // loops below depend on that. On failure the windows made so far stay for destroy().
  for (std::size_t i = 1; i < elements.size(); ++i) {
    if (!createControl(i, problem)) return false;
  }
  // Children of other controls move into their parents; their stored
  // position then counts in the parent's client area.
  for (std::size_t i = 1; i < elements.size(); ++i) {
    const ElementState& control = elements[i];
    if (control.parentId == window.id) continue;
    HWND child = elements_[i]->handle;
    // Done after all controls exist, each having been created as a child of the window.
    SetParent(child, handleOf(control.parentId));
    SetWindowPos(child, /*hWndInsertAfter=*/nullptr, control.geometry.left, control.geometry.top,
                 control.geometry.width, control.geometry.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Among siblings, an earlier control lies above a later one.
  for (std::size_t i = 1; i < elements.size(); ++i) {
    // Each control goes directly below its nearest earlier sibling, or on top when it has none. If
    // 1 and 3 lie on the window and 2 in 1, then 1 and 2 go to the top of their parents and 3 goes
    // below 1. This must follow the SetParent loop, as order counts among children of the same
    // parent.
    HWND above = HWND_TOP;
    // Index 0 is the window, not a sibling; stopping at 1 also keeps the unsigned counter from
    // wrapping, and for i = 1 the body does not run.
    for (std::size_t j = i - 1; j >= 1; --j) {
      if (elements[j].parentId == elements[i].parentId) {
        above = elements_[j]->handle;
        break;
      }
    }
    SetWindowPos(elements_[i]->handle, above, /*X=*/0, /*Y=*/0, /*cx=*/0, /*cy=*/0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  for (std::size_t i = 1; i < elements.size(); ++i) {
    // Controls are created hidden and shown once parents and order are settled. A ZIP component
    // has an OS window too, but it stays hidden whatever its setting.
    bool shown = elements[i].visible && elements[i].kind != Kind::kZip;
    ShowWindow(elements_[i]->handle, shown ? SW_SHOWNA : SW_HIDE);
  }
  return true;
}

bool BuiltWindow::createControl(std::size_t index, std::string* problem) {
  const ElementState& control = state_.elements()[index];
  auto element = std::make_unique<Element>(this, index);
  // A ZIP component draws nothing, so its element is left without a behaviour; any other kind must
  // have one or the build fails.
  if (control.kind != Kind::kZip) {
    const KindBehaviour* kind = platform_.behaviourOf(control.kind);
    if (kind == nullptr) {
      *problem = std::string("no behaviour for the kind ") + kindName(control.kind) + " of " +
                 control.definition->identifier;
      return false;
    }
    element->behaviour = kind->make(control);
  }
  Styles styles{0, 0};
  // Kinds without a border property keep the empty styles.
  if (std::optional<std::int32_t> border = borderStyleProperty(control.kind)) {
    styles = borderStyles(control.integer(*border));
  }
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | styles.style;
  if (control.definition->tabStop) style |= WS_TABSTOP;
  if (control.disabled) style |= WS_DISABLED;
  // The OS window's text is the caption, for accessibility tools.
  std::optional<std::int32_t> caption = captionProperty(control.kind);
  const std::wstring text = caption ? wideText(control.text(*caption)) : std::wstring();
  // Taken before the move empties `element`; the creation call below still needs the address.
  Element* raw = element.get();
  elements_.push_back(std::move(element));
  // For a child window the menu argument carries the control id; widening through uintptr_t fits
  // it to pointer size.
  HWND handle = CreateWindowExW(styles.exStyle, windowClassName(), text.c_str(), style, control.geometry.left,
                                control.geometry.top, control.geometry.width, control.geometry.height,
                                /*hWndParent=*/top(),
                                /*hMenu=*/reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(control.id)),
                                GetModuleHandleW(nullptr), /*lpParam=*/raw);
  if (handle == nullptr) {
    *problem = describeLastError((std::string("creating ") + control.definition->identifier).c_str());
    return false;
  }
  return true;
}

// Without a binding for this event, nothing happens.
void BuiltWindow::fireCreated() { fire(state_.definition().elementId, kCreatedEvent); }

void BuiltWindow::showAndActivate() {
  // A handler that has already run may have closed the window, and a window set invisible stays
  // hidden.
  if (!alive() || !state_.elements()[0].visible) return;
  ShowWindow(top(), SW_SHOWNORMAL);
  SetForegroundWindow(top());
  // Paints at once instead of waiting for the message loop to get to it.
  UpdateWindow(top());
}

// ---- Properties and events ------------------------------------------------------------------

void BuiltWindow::apply(std::uint32_t elementId, std::int32_t number, Change change) {
  // The state already holds the new value; this carries it over to the OS window. `number` matters
  // only for an appearance change.
  HWND handle = handleOf(elementId);
  ElementState* element = state_.find(elementId);
  if (handle == nullptr || element == nullptr || element->kind == Kind::kZip) return;
  bool isWindow = element->kind == Kind::kWindow;
  switch (change) {
    case Change::kGeometry: {
      const Rect& g = element->geometry;
      SetWindowPos(handle, /*hWndInsertAfter=*/nullptr, g.left, g.top, g.width, g.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    case Change::kVisibility:
      // Showing a control must not activate it, hence SW_SHOWNA; the window itself is activated
      // when shown.
      ShowWindow(handle, element->visible ? (isWindow ? SW_SHOW : SW_SHOWNA) : SW_HIDE);
      break;
    case Change::kEnabled:
      EnableWindow(handle, element->disabled ? FALSE : TRUE);
      break;
    case Change::kAppearance: {
      // The OS window's text follows the title or caption.
      std::optional<std::int32_t> text =
          isWindow ? std::optional<std::int32_t>(window_property::kTitle) : captionProperty(element->kind);
      // A kind without a caption leaves `text` empty, which equals no number, so its OS text is
      // not touched. For other properties, such as a colour, only the repaint below happens.
      if (text == number) SetWindowTextW(handle, wideText(element->text(number)).c_str());
      InvalidateRect(handle, /*lpRect=*/nullptr, /*bErase=*/FALSE);
      break;
    }
    case Change::kNone:
    case Change::kRefused:
      break;
  }
}

EventOutcome BuiltWindow::fire(std::uint32_t elementId, std::int32_t eventIndex) {
  // The first match is the only one in a definition that validateDefinition accepts.
  for (const EventBinding& binding : state_.definition().bindings) {
    if (binding.elementId == elementId && binding.eventIndex == eventIndex) {
      // The handler may change or destroy the window, so nothing of this object is read after it
      // returns.
      binding.handler(platform_);
      return {true, false, false};
    }
  }
  return {false, false, false};
}

// ---- Focus ------------------------------------------------------------------------------------

HWND BuiltWindow::firstTabStop() const {
  HWND best = nullptr;
  std::int32_t bestOrder = 0;
  const std::vector<ElementState>& elements = state_.elements();
  for (std::size_t i = 1; i < elements.size(); ++i) {
    HWND handle = elements_[i]->handle;
    // IsWindowVisible also looks at the parents, so a control inside a hidden one is passed over;
    // while the window itself is hidden, no control qualifies.
    if (!elements[i].definition->tabStop || !IsWindowVisible(handle) || !IsWindowEnabled(handle)) {
      continue;
    }
    // The lowest tab order wins, and the strict comparison leaves a tie to the control stored
    // first: orders 2, 0, 0 give the second control. Testing for null lets the first candidate in
    // whatever its order.
    if (best == nullptr || elements[i].definition->tabOrder < bestOrder) {
      best = handle;
      bestOrder = elements[i].definition->tabOrder;
    }
  }
  return best;
}

HWND BuiltWindow::focusTarget() const {
  // The remembered control may have been destroyed, hidden or disabled since; then the choice
  // starts afresh, and the result is null if no tab stop can take the focus.
  if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_) &&
      IsWindowEnabled(lastFocus_)) {
    return lastFocus_;
  }
  return firstTabStop();
}

}  // namespace platform::win32
