// The Canvas on a GDI device context: an off-screen bitmap of the control's
// client size, drawn with the system's default GUI font.
#pragma once

#include <windows.h>

#include "platform/canvas.h"

namespace platform::win32 {

class GdiCanvas final : public Canvas {
 public:
  GdiCanvas(HDC dc, std::int32_t width, std::int32_t height, HFONT font);

  std::int32_t width() const override { return width_; }
  std::int32_t height() const override { return height_; }
  void fill(const Rect& area, Colour colour) override;
  void drawText(const Rect& area, std::string_view text, Colour colour,
                const TextLayout& layout) override;
  Colour systemColour(SystemColour role) override;

 private:
  HDC dc_;
  std::int32_t width_;
  std::int32_t height_;
  HFONT font_;
};

// Paints `paint` into an off-screen image of `window`'s client size and
// copies it to `target` in one step, so that nothing flickers.
template <typename PaintFunction>
void paintOffScreen(HWND window, HDC target, HFONT font, PaintFunction paint) {
  RECT client;
  GetClientRect(window, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  HDC memory = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
  if (memory == nullptr || bitmap == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
    return;
  }
  HGDIOBJ previous = SelectObject(memory, bitmap);
  GdiCanvas canvas(memory, client.right, client.bottom, font);
  paint(canvas);
  BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

}  // namespace platform::win32
