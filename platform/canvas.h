// The drawing surface a control paints on: one off-screen image of the
// control's client size, copied to the screen in one step when painting is
// done. The Win32 platform implements it with GDI and the system's default
// GUI font; tests record the calls.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/definition.h"

namespace platform {

enum class HorizontalAlign : std::uint8_t { kAlignLeft, kAlignCentre, kAlignRight };
enum class VerticalAlign : std::uint8_t { kAlignTop, kAlignCentre, kAlignBottom };

struct TextLayout {
  HorizontalAlign horizontal = HorizontalAlign::kAlignLeft;
  VerticalAlign vertical = VerticalAlign::kAlignTop;
  bool wordWrap = false;  // false: one line, cut at the area's edge, no ellipsis
  std::int32_t shiftX = 0;  // the text is drawn this much to the right
  std::int32_t shiftY = 0;  // and this much lower
};

enum class SystemColour : std::uint8_t { kButtonFace, kWindowFrame };

class Canvas {
 public:
  virtual ~Canvas() = default;

  // The client size of the control being painted.
  virtual std::int32_t width() const = 0;
  virtual std::int32_t height() const = 0;

  // Fills `area` with `colour` (a real colour: resolve kDefaultColour first).
  virtual void fill(const Rect& area, Colour colour) = 0;

  // Draws `text` (code page 936) within `area` on a transparent background,
  // laid out as `layout` says, clipped to `area`.
  virtual void drawText(const Rect& area, std::string_view text, Colour colour,
                        const TextLayout& layout) = 0;

  // The system's colour for a role.
  virtual Colour systemColour(SystemColour role) = 0;
};

// `colour`, or the system's button-face colour for kDefaultColour (the
// meaning the sentinel has for background colours).
inline Colour backgroundColour(Canvas& canvas, Colour colour) {
  return colour == kDefaultColour ? canvas.systemColour(SystemColour::kButtonFace) : colour;
}

}  // namespace platform
