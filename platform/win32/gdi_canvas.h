// The Canvas on a GDI device context: the control's off-screen image, drawn
// with the system's default GUI font, and the one step that copies it to
// the screen.
#pragma once

#include <windows.h>

#include "platform/canvas.h"
#include "platform/win32/owned.h"

namespace platform::win32 {

class GdiCanvas final : public Canvas {
 public:
  // `dc` is the off-screen image's device context, `screen` the device
  // context of the window it will be copied to (images are made for it).
  GdiCanvas(HDC dc, HDC screen, std::int32_t width, std::int32_t height, HFONT font);

  std::int32_t width() const override { return width_; }
  std::int32_t height() const override { return height_; }
  void fill(const Rect& area, Colour colour) override;
  void drawText(const Rect& area, std::string_view text, Colour colour,
                const TextLayout& layout) override;
  std::int32_t textSize() override;
  std::int32_t textWidth(std::string_view text, std::int32_t size) override;
  std::int32_t lineHeight(std::int32_t size) override;
  Colour systemColour(SystemColour role) override;
  std::unique_ptr<CanvasImage> makeImage(const PixelView& pixels) override;
  void drawImage(const CanvasImage& image, std::int32_t x, std::int32_t y) override;
  void drawPixels(const PixelView& pixels, const Rect& area) override;

 private:
  HDC dc_;
  HDC screen_;
  std::int32_t width_;
  std::int32_t height_;
  HFONT font_;
};

// The window font at another size, selected into a device context for the
// object's life: the font itself for size 0 or its own size, else a font
// made from it with that em height.
class FontAtSize {
 public:
  FontAtSize(HDC dc, HFONT font, std::int32_t size);
  ~FontAtSize();
  FontAtSize(const FontAtSize&) = delete;
  FontAtSize& operator=(const FontAtSize&) = delete;

 private:
  HDC dc_;
  Owned<GdiObject<HFONT>> made_;  // deleted after the previous font is back
  HGDIOBJ previous_;
};

// One window's off-screen image, kept from paint to paint and made anew
// only when the client size changes.
class OffScreenImage {
 public:
  OffScreenImage() = default;
  ~OffScreenImage();
  OffScreenImage(const OffScreenImage&) = delete;
  OffScreenImage& operator=(const OffScreenImage&) = delete;

  // A memory device context holding an image of `width` x `height` that
  // suits `screen`; nullptr when the system cannot have one.
  HDC prepare(HDC screen, std::int32_t width, std::int32_t height);

 private:
  void release();

  // Declared before the context, so it goes after it: a bitmap still
  // selected into a context cannot be deleted.
  Owned<GdiObject<HBITMAP>> bitmap_;
  Owned<MemoryDc> dc_;
  HGDIOBJ previous_ = nullptr;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

// Answers WM_PAINT for `window`: paints `paint` into `image` at the
// window's client size and copies it to the window in one step, so that
// nothing flickers.
template <typename PaintFunction>
void paintOffScreen(HWND window, HFONT font, OffScreenImage& image, PaintFunction paint) {
  const WindowPaint painting(window);
  HDC target = painting.dc();
  RECT client;
  GetClientRect(window, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  HDC memory = image.prepare(target, client.right, client.bottom);
  if (memory == nullptr) return;
  GdiCanvas canvas(memory, target, client.right, client.bottom, font);
  paint(canvas);
  BitBlt(target, /*x=*/0, /*y=*/0, client.right, client.bottom, memory, /*x1=*/0, /*y1=*/0,
         SRCCOPY);
}

}  // namespace platform::win32
