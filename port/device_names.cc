// The names Windows reserves for devices (see port.h, isDeviceName).
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "port/characters.h"
#include "port/port.h"

namespace port {

bool isDeviceName(const char* component, std::size_t length) {
  // The part before the first '.', without trailing spaces, in upper case.
  std::size_t base = 0;
  while (base < length && component[base] != '.') ++base;
  while (base > 0 && component[base - 1] == ' ') --base;
  char upper[8] = {};
  if (base >= sizeof upper) return false;
  for (std::size_t i = 0; i < base; ++i) upper[i] = asciiUpper(component[i]);
  for (const char* reserved : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (std::strcmp(upper, reserved) == 0) return true;
  }
  return base == 4 && (std::strncmp(upper, "COM", 3) == 0 || std::strncmp(upper, "LPT", 3) == 0) &&
         upper[3] >= '0' && upper[3] <= '9';
}

}  // namespace port
