// Checks a window definition before any window is built from it, so that a
// broken definition is reported once, by name, instead of misbehaving later.
#pragma once

#include <string>

#include "platform/definition.h"

namespace platform {

struct Validation {
  bool valid;
  std::string problem;  // what is wrong and where, when not valid
};

// Valid when: the window's size and every control's width and height lie in
// 0..kMaxExtent; control ids are unique and differ from the window's element
// id; identifiers are present and unique; every parent is the window or a
// visual control stored before the child; every setting is a property of
// its kind, with that property's type, set once, a text setting having its
// text; every binding names an existing element, an event its kind fires and
// a handler, and no (element, event) is bound twice.
Validation validateDefinition(const WindowDefinition& definition);

}  // namespace platform
