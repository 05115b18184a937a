/*
 * Keeps the live property values of a window and its controls in one flat list, filled from the
 * definition. Reads and writes both ask propertyType first, which decides whether the element's
 * kind has the property and which type it holds. Position, size and the two flags live in plain
 * fields, while other numbers live in the element's map, where a missing entry reads as an empty
 * value. A write converts the value to the property's type, stores it and returns a Change naming
 * what has to be updated on screen.
 */
#include "platform/window_state.h"

#include <algorithm>

#include "platform/kinds.h"

namespace platform {
namespace {

Value emptyValue(ValueType type) {
  Value value;
  value.type = type;
  return value;
}

// The definition pointer is kept, not owned, so the definition must outlive the element. When two
// settings share a number, the later one replaces the earlier.
ElementState makeElement(Kind kind, std::uint32_t id, std::uint32_t parentId,
                         const ControlDefinition* definition, Rect geometry, bool visible,
                         std::span<const Setting> settings) {
  ElementState element{kind, id, parentId, definition, geometry, visible, false, {}};
  for (const Setting& setting : settings) element.values[setting.number] = Value::fromSetting(setting);
  return element;
}

// A negative size becomes 0, so -5 is stored as 0.
std::int32_t clampExtent(std::int32_t extent) { return std::clamp(extent, 0, kMaxExtent); }

}  // namespace

std::optional<Value> coerceValue(const Value& value, ValueType type) {
  if (value.type == type) return value;
  if (value.type == ValueType::kNone) return emptyValue(type);
  if (type == ValueType::kLogical && value.type == ValueType::kInteger) {
    return Value::logical(value.bits != 0);
  }
  // The result is exactly 0 or 1, so an integer 5 turned into a logical and back comes out as 1.
  if (type == ValueType::kInteger && value.type == ValueType::kLogical) {
    return Value::integer(value.bits != 0 ? 1 : 0);
  }
  // Works one way only: an integer's bits are taken as a colour, but a colour is refused where an
  // integer is wanted.
  if (type == ValueType::kColour && value.type == ValueType::kInteger) {
    return Value::colour(value.bits);
  }
  return std::nullopt;
}

// ---- ElementState ---------------------------------------------------------------------

std::optional<Value> ElementState::property(std::int32_t number) const {
  // Asked before the fields, because every element has them even when its kind lacks the property.
  std::optional<ValueType> type = propertyType(kind, number);
  if (!type) return std::nullopt;
  switch (number) {
    case kLeft: return Value::integer(geometry.left);
    case kTop: return Value::integer(geometry.top);
    case kWidth: return Value::integer(geometry.width);
    case kHeight: return Value::integer(geometry.height);
    case kVisible: return Value::logical(visible);
    case kDisable: return Value::logical(disabled);
    default: break;
  }
  // A lookup with find leaves no entry behind for a property that is only read.
  auto found = values.find(number);
  if (found != values.end()) return found->second;
  return emptyValue(*type);
}

// A property the kind lacks also reads as 0; a caller that must tell the two apart needs
// property().
std::int32_t ElementState::integer(std::int32_t number) const {
  std::optional<Value> value = property(number);
  return value ? value->asInteger() : 0;
}

bool ElementState::logical(std::int32_t number) const {
  std::optional<Value> value = property(number);
  return value && value->asLogical();
}

// kDefaultColour is only for a property the kind lacks; one that exists but was never written
// gives the bits of its empty value.
Colour ElementState::colour(std::int32_t number) const {
  std::optional<Value> value = property(number);
  return value ? value->bits : kDefaultColour;
}

std::string ElementState::text(std::int32_t number) const {
  std::optional<Value> value = property(number);
  return value ? value->text : std::string();
}

// ---- WindowState ------------------------------------------------------------------------

WindowState::WindowState(const WindowDefinition& definition) : definition_(&definition) {
  elements_.reserve(definition.controls.size() + 1);
  elements_.push_back(makeElement(Kind::kWindow, definition.elementId, 0, nullptr,
                                  definition.geometry, definition.visible, definition.settings));
  // Taken by reference, since makeElement stores the address of the control: the definition's list
  // must stay in place as long as this object is used.
  for (const ControlDefinition& control : definition.controls) {
    elements_.push_back(makeElement(control.kind, control.controlId, control.parentId, &control,
                                    control.geometry, control.visible, control.settings));
  }
}

// Searches from element 0, so among equal ids the first wins, and the window wins over a control.
// The pointer leads into elements_ and dies if that vector reallocates.
ElementState* WindowState::find(std::uint32_t id) {
  for (ElementState& element : elements_) {
    if (element.id == id) return &element;
  }
  return nullptr;
}

const ElementState* WindowState::find(std::uint32_t id) const {
  return const_cast<WindowState*>(this)->find(id);
}

std::optional<Value> WindowState::get(std::uint32_t id, std::int32_t number) const {
  const ElementState* element = find(id);
  if (element == nullptr) return std::nullopt;
  return element->property(number);
}

// All refusals come before the first store, so a refused write leaves the element as it was. The
// result tells which sort of property was written, not whether it differs: writing the same left
// edge twice gives kGeometry both times.
Change WindowState::set(std::uint32_t id, std::int32_t number, const Value& value) {
  ElementState* element = find(id);
  if (element == nullptr) return Change::kRefused;
  std::optional<ValueType> type = propertyType(element->kind, number);
  if (!type) return Change::kRefused;
  std::optional<Value> coerced = coerceValue(value, *type);
  if (!coerced) return Change::kRefused;

  Rect& geometry = element->geometry;
  switch (number) {
    case kLeft: geometry.left = coerced->asInteger(); return Change::kGeometry;
    case kTop: geometry.top = coerced->asInteger(); return Change::kGeometry;
    case kWidth: geometry.width = clampExtent(coerced->asInteger()); return Change::kGeometry;
    case kHeight: geometry.height = clampExtent(coerced->asInteger()); return Change::kGeometry;
    case kVisible: element->visible = coerced->asLogical(); return Change::kVisibility;
    case kDisable: element->disabled = coerced->asLogical(); return Change::kEnabled;
    case kTag: element->values[number] = *coerced; return Change::kNone;
    default: element->values[number] = *coerced; return Change::kAppearance;
  }
}

}  // namespace platform
