// Where a window goes on the screen.
#pragma once

#include <cstdint>

namespace platform {

struct Position {
  std::int32_t x, y;
  friend constexpr bool operator==(const Position&, const Position&) = default;
};

// The centred position of a window on a screen: (screen - size) / 2 in each
// direction, integer division rounding toward zero, so a window larger than
// the screen gets a negative coordinate and starts partly off the screen.
constexpr Position centredPosition(std::int32_t screenWidth, std::int32_t screenHeight,
                                   std::int32_t width, std::int32_t height) {
  return {(screenWidth - width) / 2, (screenHeight - height) / 2};
}

}  // namespace platform
