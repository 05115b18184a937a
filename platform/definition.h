// The window definition model: a window and its controls held as constexpr
// data, with their settings by property number and the table that binds
// (element, event index) to a handler. The platform validates a definition
// (validate.h) before it builds any window from it.
//
// Sections: kinds and numbers; geometry; controls; events; the window.
#pragma once

#include <cstdint>
#include <span>

#include "platform/value.h"

namespace platform {

class Platform;

// ---- Kinds and numbers -----------------------------------------------------------

enum class Kind : std::uint8_t {
  kWindow,       // a top-level window
  kLabel,        // one line of text on a fill
  kHyperLinker,  // a link text
  kPicBtn,       // a button drawn from pictures
  kPicBox,       // a fill with a picture
  kSuperBtn,     // a flat, coloured push button with a caption
  kZip,          // the non-visual ZIP component: no window of its own on screen
};

// Property numbers shared by every kind; numbers from kFirstKindProperty on
// belong to the kind (kinds.h).
inline constexpr std::int32_t kLeft = 0;
inline constexpr std::int32_t kTop = 1;
inline constexpr std::int32_t kWidth = 2;
inline constexpr std::int32_t kHeight = 3;
inline constexpr std::int32_t kTag = 4;
inline constexpr std::int32_t kVisible = 5;
inline constexpr std::int32_t kDisable = 6;
inline constexpr std::int32_t kMousePointer = 7;
inline constexpr std::int32_t kFirstKindProperty = 8;

// The largest width or height a control takes; a larger one is stored as it.
inline constexpr std::int32_t kMaxExtent = 32627;

// ---- Geometry ----------------------------------------------------------------------

// Left, top, width, height in pixels; left and top count in the parent's
// client area.
struct Rect {
  std::int32_t left, top, width, height;
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// ---- Controls ----------------------------------------------------------------------

struct ControlDefinition {
  const char* storedName;    // the control's stored name, code page 936
  const char* identifier;    // the name the program's code uses (ASCII)
  Kind kind;
  std::uint32_t controlId;
  Rect geometry;
  std::uint32_t parentId;    // the window's element id, or another control's id
  bool visible;              // visibility at start
  bool tabStop;              // in the tab order
  std::int32_t tabOrder;     // lower numbers come first
  std::span<const Setting> settings;  // the kind's properties (numbers >= 8)
};

// ---- Events ------------------------------------------------------------------------

// A handler of the program, run synchronously on the user-interface thread.
using Handler = void (*)(Platform& platform);

inline constexpr std::int32_t kCreatedEvent = 0;  // a window's event index 0
// A window's event index 1: it was asked to close (Esc, the system's close).
// With a handler bound, the handler decides (it ends the program or not);
// without, the window closes and the program ends.
inline constexpr std::int32_t kCloseRequestEvent = 1;
inline constexpr std::int32_t kClickEvent = 0;    // a button's event index 0

struct EventBinding {
  std::uint32_t elementId;  // the window's element id or a control id
  std::int32_t eventIndex;
  Handler handler;
  const char* handlerName;  // for reports only
};

// ---- The window ----------------------------------------------------------------------

struct WindowDefinition {
  std::uint32_t windowId;    // the id handlers address the window by
  std::uint32_t elementId;   // the window as element 0 of its own definition
  Rect geometry;             // stored position and size (the size is the client size)
  bool visible;              // shown once its created event has run
  std::span<const Setting> settings;            // the window kind's properties (>= 8)
  std::span<const ControlDefinition> controls;  // stored order, also the stacking order
  std::span<const EventBinding> bindings;
};

// The setting with `number` in `settings`, or nullptr.
constexpr const Setting* findSetting(std::span<const Setting> settings, std::int32_t number) {
  for (const Setting& setting : settings) {
    if (setting.number == number) return &setting;
  }
  return nullptr;
}

}  // namespace platform
