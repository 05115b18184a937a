// The drawing surface a control paints on: one off-screen image of the
// control's client size, copied to the screen in one step when painting is
// done. The Win32 platform implements it with GDI and the system's default
// GUI font; tests record the calls.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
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
  std::int32_t size = 0;    // the font's em height in pixels; 0: the window font's own
};

enum class SystemColour : std::uint8_t { kButtonFace, kWindowFrame };

// Pixels in memory: 0xAARRGGBB values, top row first, no padding (the bytes
// B, G, R, A of a top-down 32-bit device-independent bitmap).
struct PixelView {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::span<const std::uint32_t> pixels;  // width * height values

  bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
};

// A picture made ready for the screen once (a device-dependent image), so
// that drawing it later is a plain copy.
class CanvasImage {
 public:
  virtual ~CanvasImage() = default;
  virtual std::int32_t width() const = 0;
  virtual std::int32_t height() const = 0;
};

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

  // The window font (the system's default GUI font): its em height in
  // pixels; the width of `text` (code page 936) in one line, and the height
  // of a line, in that font at `size` (0: its own).
  virtual std::int32_t textSize() = 0;
  virtual std::int32_t textWidth(std::string_view text, std::int32_t size) = 0;
  virtual std::int32_t lineHeight(std::int32_t size) = 0;

  // The system's colour for a role.
  virtual Colour systemColour(SystemColour role) = 0;

  // Makes `pixels` (alpha ignored) into an image for this canvas's screen;
  // nullptr when the system cannot have it. The image outlives the canvas.
  virtual std::unique_ptr<CanvasImage> makeImage(const PixelView& pixels) = 0;

  // Copies `image` unscaled with its top-left corner at (x, y), clipped to
  // the canvas.
  virtual void drawImage(const CanvasImage& image, std::int32_t x, std::int32_t y) = 0;

  // Draws `pixels` (alpha ignored) into `area`, stretched or shrunk to its
  // size, clipped to the canvas.
  virtual void drawPixels(const PixelView& pixels, const Rect& area) = 0;
};

// `colour`, or the system's button-face colour for kDefaultColour (the
// meaning the sentinel has for background colours).
inline Colour backgroundColour(Canvas& canvas, Colour colour) {
  return colour == kDefaultColour ? canvas.systemColour(SystemColour::kButtonFace) : colour;
}

}  // namespace platform
