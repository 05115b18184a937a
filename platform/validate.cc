// Definition checks; each returns the first problem found, naming it.
#include "platform/validate.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "platform/kinds.h"

namespace platform {
namespace {

// Zero-padded to eight digits, so 26 gives "0x0000001a": ten characters and a NUL, within the
// buffer.
std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

// Both ends are allowed: 0 and kMaxExtent pass, -1 and kMaxExtent + 1 do not.
bool extentValid(std::int32_t extent) { return extent >= 0 && extent <= kMaxExtent; }

// The settings of one element: known numbers of its kind, right types, once each.
std::string checkSettings(Kind kind, std::span<const Setting> settings, const std::string& where) {
  for (std::size_t i = 0; i < settings.size(); ++i) {
    const Setting& setting = settings[i];
    std::string property = where + " property " + std::to_string(setting.number);
    // Common properties have their own places in the definition, such as the geometry, so their
    // numbers are turned away before the kind is asked.
    if (setting.number < kFirstKindProperty) return property + ": common properties are not settings";
    std::optional<ValueType> type = propertyType(kind, setting.number);
    if (!type) return property + ": no such property of " + kindName(kind);
    if (*type != setting.type) return property + ": wrong type";
    // Only a null pointer counts as missing; an empty text passes, and so do empty bytes, which
    // mean none.
    if (setting.type == ValueType::kText && setting.text == nullptr) return property + ": text missing";
    // Comparing with earlier settings alone puts the blame on the repeat: for numbers n, m, n the
    // third is reported.
    for (std::size_t j = 0; j < i; ++j) {
      if (settings[j].number == setting.number) return property + ": set twice";
    }
  }
  return {};
}

// Searches the first `before` controls only. Passing a control's own index limits the search to
// those stored ahead of it, passing the size covers them all; null means not found.
const ControlDefinition* findControl(std::span<const ControlDefinition> controls,
                                     std::uint32_t id, std::size_t before) {
  for (std::size_t i = 0; i < before && i < controls.size(); ++i) {
    if (controls[i].controlId == id) return &controls[i];
  }
  return nullptr;
}

std::string checkControls(const WindowDefinition& definition) {
  std::span<const ControlDefinition> controls = definition.controls;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlDefinition& control = controls[i];
    std::string where = "control " + std::to_string(i + 1);
    // This comes first because the identifier goes into `where` and into strcmp below. Earlier
    // controls have passed it already, so their identifiers are not null in that comparison.
    if (control.identifier == nullptr || *control.identifier == '\0') return where + ": no identifier";
    where += std::string(" (") + control.identifier + ")";
    if (control.storedName == nullptr) return where + ": no stored name";
    if (control.kind == Kind::kWindow) return where + ": a window cannot be a control";
    // The window's id shares one number space with the controls' ids, as parents and bindings
    // refer to either by id alone.
    if (control.controlId == definition.elementId || findControl(controls, control.controlId, i)) {
      return where + ": control id " + hex(control.controlId) + " used twice";
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (std::strcmp(controls[j].identifier, control.identifier) == 0) {
        return where + ": identifier used twice";
      }
    }
    if (!extentValid(control.geometry.width) || !extentValid(control.geometry.height)) {
      return where + ": width or height outside 0.." + std::to_string(kMaxExtent);
    }
    if (control.parentId != definition.elementId) {
      // Looking only before index i rules out a control that is its own parent and any cycle: each
      // chain of parents moves to lower indices and ends at the window. A child at index 2 naming
      // a parent at index 4 is refused.
      const ControlDefinition* parent = findControl(controls, control.parentId, i);
      if (parent == nullptr) return where + ": parent " + hex(control.parentId) + " is not stored before it";
      if (parent->kind == Kind::kZip) return where + ": a ZIP component cannot be a parent";
    }
    std::string problem = checkSettings(control.kind, control.settings, where);
    if (!problem.empty()) return problem;
  }
  return {};
}

// Relies on checkControls having passed: with unique ids, an element id leads to a single control
// and so to a single kind.
std::string checkBindings(const WindowDefinition& definition) {
  std::span<const EventBinding> bindings = definition.bindings;
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const EventBinding& binding = bindings[i];
    std::string where = "binding " + std::to_string(i + 1) + " (" +
                        (binding.handlerName ? binding.handlerName : "unnamed") + ")";
    // Stands when the binding names the window itself; otherwise the control found below supplies
    // the kind whose events are checked.
    Kind kind = Kind::kWindow;
    if (binding.elementId != definition.elementId) {
      const ControlDefinition* control =
          findControl(definition.controls, binding.elementId, definition.controls.size());
      if (control == nullptr) return where + ": no element " + hex(binding.elementId);
      kind = control->kind;
    }
    if (!hasEvent(kind, binding.eventIndex)) {
      return where + ": " + kindName(kind) + " has no event " + std::to_string(binding.eventIndex);
    }
    if (binding.handler == nullptr) return where + ": no handler";
    for (std::size_t j = 0; j < i; ++j) {
      // BuiltWindow::fire runs the first matching binding and returns, so a second one for the
      // same pair would never run.
      if (bindings[j].elementId == binding.elementId && bindings[j].eventIndex == binding.eventIndex) {
        return where + ": event bound twice";
      }
    }
  }
  return {};
}

}  // namespace

Validation validateDefinition(const WindowDefinition& definition) {
  // Only the size is limited; left and top may have any value, negative ones included.
  if (!extentValid(definition.geometry.width) || !extentValid(definition.geometry.height)) {
    return {false, "window: width or height outside 0.." + std::to_string(kMaxExtent)};
  }
  std::string problem = checkSettings(Kind::kWindow, definition.settings, "window");
  // Each check runs only while no problem has been found, so the text returned is that of the
  // first failure, and valid means that the text stayed empty.
  if (problem.empty()) problem = checkControls(definition);
  if (problem.empty()) problem = checkBindings(definition);
  return {problem.empty(), problem};
}

}  // namespace platform
