/*
 * Turns a stored setting into a live value: the text is copied, a null one becoming empty, while
 * the bytes are only referred to.
 */
#include "platform/value.h"

namespace platform {

Value Value::fromSetting(const Setting& setting) {
  Value value;
  value.type = setting.type;
  value.bits = setting.bits;
  if (setting.type == ValueType::kText && setting.text != nullptr) value.text = setting.text;
  value.bytes = setting.bytes;
  return value;
}

}  // namespace platform
