/*
 * Gives controls without their own overrides an empty reaction and the arrow pointer.
 */
#include "platform/control.h"

namespace platform {

Reaction ControlBehaviour::react(const InputEvent&, const ElementState&) { return {}; }

PointerShape ControlBehaviour::pointer(const ElementState&) const { return PointerShape::kArrow; }

}  // namespace platform
