// The live properties of one built window and its controls, kept apart from
// any OS window so that property semantics are the same everywhere: what
// getProperty reads and what a setProperty changes. The Win32 platform
// applies the returned change to its windows (move, show, redraw).
//
// Sections: one element; the change a write makes; the window's elements.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/definition.h"

namespace platform {

// ---- One element ------------------------------------------------------------------

struct ElementState {
  Kind kind;
  std::uint32_t id;                      // control id, or the window's element id
  std::uint32_t parentId;                // 0 for the window itself
  const ControlDefinition* definition;   // nullptr for the window itself
  Rect geometry;
  bool visible;
  bool disabled = false;
  std::map<std::int32_t, Value> values;  // numbers 4, 7 and the kind's own (>= 8)

  // The value of property `number`: geometry and flags for 0..3, 5, 6; the
  // stored or last written value; otherwise the type's empty value (0,
  // false, "", no bytes). None when the kind has no such property.
  std::optional<Value> property(std::int32_t number) const;

  // Shorthands for the kind's own settings, for drawing code.
  std::int32_t integer(std::int32_t number) const;
  bool logical(std::int32_t number) const;
  Colour colour(std::int32_t number) const;
  std::string text(std::int32_t number) const;
};

// ---- The change a write makes --------------------------------------------------------

enum class Change : std::uint8_t {
  kRefused,     // no such property, or a value of another type: nothing changed
  kNone,        // accepted, nothing visible changed
  kGeometry,    // position or size: move the OS window
  kVisibility,  // shown or hidden
  kEnabled,     // enabled or disabled
  kAppearance,  // anything drawn: repaint
};

// ---- The window's elements ---------------------------------------------------------

class WindowState {
 public:
  // Element 0 is the window; then the controls in stored order.
  explicit WindowState(const WindowDefinition& definition);

  const WindowDefinition& definition() const { return *definition_; }
  std::vector<ElementState>& elements() { return elements_; }
  const std::vector<ElementState>& elements() const { return elements_; }

  ElementState* find(std::uint32_t id);
  const ElementState* find(std::uint32_t id) const;

  // Reads a property; none for an unknown element or property.
  std::optional<Value> get(std::uint32_t id, std::int32_t number) const;

  // Writes a property. An absent value stands for the type's empty value; an
  // integer and a logical are taken for one another; a width or height is
  // stored clamped to 0..kMaxExtent, a position as given (the other edges
  // move with it). Any other type mismatch is refused.
  Change set(std::uint32_t id, std::int32_t number, const Value& value);

 private:
  const WindowDefinition* definition_;
  std::vector<ElementState> elements_;
};

// Converts `value` to `type` as set() does; none when it cannot.
std::optional<Value> coerceValue(const Value& value, ValueType type);

}  // namespace platform
