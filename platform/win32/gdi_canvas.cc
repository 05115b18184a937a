#include "platform/win32/gdi_canvas.h"

#include <cstddef>
#include <memory>
#include <utility>

#include "platform/win32/system_text.h"

namespace platform::win32 {
namespace {

UINT horizontalFlag(HorizontalAlign align) {
  switch (align) {
    case HorizontalAlign::kAlignCentre: return DT_CENTER;
    case HorizontalAlign::kAlignRight: return DT_RIGHT;
    default: return DT_LEFT;
  }
}

UINT verticalFlag(VerticalAlign align) {
  switch (align) {
    case VerticalAlign::kAlignCentre: return DT_VCENTER;
    case VerticalAlign::kAlignBottom: return DT_BOTTOM;
    default: return DT_TOP;
  }
}

// GDI leaves out the right and bottom edges: left 10 and width 30 give right 40, covering columns
// 10 to 39.
RECT toRect(const Rect& area) {
  return {area.left, area.top, area.left + area.width, area.top + area.height};
}

// The header of a top-down 32-bit bitmap of `pixels`' size.
BITMAPINFO topDownInfo(const PixelView& pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = pixels.width;
  info.bmiHeader.biHeight = -pixels.height;  // negative: the first row is the top one
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// GDI reads the pixels through a bare pointer and cannot tell where they end, so the count is
// checked first: a 4 by 3 picture needs at least 12. The factors are widened before multiplying,
// so the product is not formed in 32-bit signed arithmetic.
bool complete(const PixelView& pixels) {
  return !pixels.empty() && pixels.pixels.size() >= static_cast<std::size_t>(pixels.width) *
                                                        static_cast<std::size_t>(pixels.height);
}

class GdiImage final : public CanvasImage {
 public:
  GdiImage(Owned<GdiObject<HBITMAP>> bitmap, std::int32_t width, std::int32_t height)
      : bitmap_(std::move(bitmap)), width_(width), height_(height) {}

  std::int32_t width() const override { return width_; }
  std::int32_t height() const override { return height_; }
  HBITMAP bitmap() const { return bitmap_.get(); }

 private:
  Owned<GdiObject<HBITMAP>> bitmap_;
  std::int32_t width_;
  std::int32_t height_;
};

// The em height of the font selected into `dc`.
std::int32_t emHeight(HDC dc) {
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(dc, &metrics)) return 0;
  return metrics.tmHeight - metrics.tmInternalLeading;
}

}  // namespace

FontAtSize::FontAtSize(HDC dc, HFONT font, std::int32_t size) : dc_(dc) {
  previous_ = SelectObject(dc_, font);
  if (size <= 0 || size == emHeight(dc_)) return;
  LOGFONTW description{};
  if (GetObjectW(font, sizeof description, &description) != sizeof description) return;
  description.lfHeight = -size;  // negative: the em height, not the cell's
  description.lfWidth = 0;
  made_.reset(CreateFontIndirectW(&description));
  if (made_) SelectObject(dc_, made_.get());
}

FontAtSize::~FontAtSize() { SelectObject(dc_, previous_); }

// The handles are borrowed: nothing here frees them, so they must outlive the canvas.
GdiCanvas::GdiCanvas(HDC dc, HDC screen, std::int32_t width, std::int32_t height, HFONT font)
    : dc_(dc), screen_(screen), width_(width), height_(height), font_(font) {}

void GdiCanvas::fill(const Rect& area, Colour colour) {
  RECT rect = toRect(area);
  const Owned<GdiObject<HBRUSH>> brush(CreateSolidBrush(colour));
  if (!brush) return;
  FillRect(dc_, &rect, brush.get());
}

void GdiCanvas::drawText(const Rect& area, std::string_view text, Colour colour,
                         const TextLayout& layout) {
  const std::wstring wide = wideText(text);
  if (wide.empty()) return;
  const FontAtSize font(dc_, font_, layout.size);
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, colour);
  RECT rect = toRect(area);
  OffsetRect(&rect, layout.shiftX, layout.shiftY);
  // The context keeps a copy of the clip region, so this one may go at once.
  const Owned<GdiObject<HRGN>> clip(
      CreateRectRgn(area.left, area.top, area.left + area.width, area.top + area.height));
  SelectClipRgn(dc_, clip.get());
  auto length = static_cast<int>(wide.size());
  UINT flags = DT_NOPREFIX | horizontalFlag(layout.horizontal);
  if (!layout.wordWrap) {
    // One line, cut where the area ends: no ellipsis, no wrapping.
    DrawTextW(dc_, wide.data(), length, &rect, flags | DT_SINGLELINE | verticalFlag(layout.vertical));
  } else {
    // DrawText places wrapped text at the top only: measure it, then move it.
    RECT measured = rect;
    DrawTextW(dc_, wide.data(), length, &measured, flags | DT_WORDBREAK | DT_CALCRECT);
    LONG textHeight = measured.bottom - measured.top;
    LONG room = (rect.bottom - rect.top) - textHeight;
    if (layout.vertical == VerticalAlign::kAlignCentre) rect.top += room / 2;
    if (layout.vertical == VerticalAlign::kAlignBottom) rect.top += room;
    rect.bottom = rect.top + textHeight;
    DrawTextW(dc_, wide.data(), length, &rect, flags | DT_WORDBREAK);
  }
  SelectClipRgn(dc_, nullptr);
}

std::int32_t GdiCanvas::textSize() {
  const FontAtSize font(dc_, font_, 0);
  return emHeight(dc_);
}

std::int32_t GdiCanvas::textWidth(std::string_view text, std::int32_t size) {
  const std::wstring wide = wideText(text);
  if (wide.empty()) return 0;
  const FontAtSize font(dc_, font_, size);
  SIZE extent{};
  if (!GetTextExtentPoint32W(dc_, wide.data(), static_cast<int>(wide.size()), &extent)) return 0;
  return extent.cx;
}

std::int32_t GdiCanvas::lineHeight(std::int32_t size) {
  const FontAtSize font(dc_, font_, size);
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(dc_, &metrics)) return 0;
  return metrics.tmHeight;
}

Colour GdiCanvas::systemColour(SystemColour role) {
  return GetSysColor(role == SystemColour::kWindowFrame ? COLOR_WINDOWFRAME : COLOR_BTNFACE);
}

std::unique_ptr<CanvasImage> GdiCanvas::makeImage(const PixelView& pixels) {
  if (!complete(pixels)) return nullptr;
  // Compatible with the screen, not with the memory context (whose own
  // first bitmap is monochrome).
  Owned<GdiObject<HBITMAP>> bitmap(CreateCompatibleBitmap(screen_, pixels.width, pixels.height));
  if (!bitmap) return nullptr;
  BITMAPINFO info = topDownInfo(pixels);
  int rows = SetDIBits(screen_, bitmap.get(), /*start=*/0, static_cast<UINT>(pixels.height),
                       pixels.pixels.data(), &info, DIB_RGB_COLORS);
  // SetDIBits returns the rows it copied; a partly filled bitmap is dropped, and its owner frees
  // it.
  if (rows != pixels.height) return nullptr;
  return std::make_unique<GdiImage>(std::move(bitmap), pixels.width, pixels.height);
}

void GdiCanvas::drawImage(const CanvasImage& image, std::int32_t x, std::int32_t y) {
  // The cast is unchecked: the image must come from makeImage of this class.
  const auto& gdiImage = static_cast<const GdiImage&>(image);
  const Owned<MemoryDc> source(CreateCompatibleDC(dc_));
  if (!source) return;
  HGDIOBJ previous = SelectObject(source.get(), gdiImage.bitmap());
  BitBlt(dc_, x, y, gdiImage.width(), gdiImage.height(), source.get(), /*x1=*/0, /*y1=*/0, SRCCOPY);
  SelectObject(source.get(), previous);  // the image's bitmap out again before the context goes
}

void GdiCanvas::drawPixels(const PixelView& pixels, const Rect& area) {
  // StretchDIBits would mirror the picture for a negative extent, so such areas draw nothing.
  if (!complete(pixels) || area.width <= 0 || area.height <= 0) return;
  BITMAPINFO info = topDownInfo(pixels);
  SetStretchBltMode(dc_, COLORONCOLOR);
  StretchDIBits(dc_, area.left, area.top, area.width, area.height, /*xSrc=*/0, /*ySrc=*/0,
                pixels.width, pixels.height, pixels.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

// ---- OffScreenImage -----------------------------------------------------------------

OffScreenImage::~OffScreenImage() { release(); }

void OffScreenImage::release() {
  // The bitmap out of the context first, then the context, then the bitmap.
  if (dc_ && previous_ != nullptr) SelectObject(dc_.get(), previous_);
  dc_.reset();
  bitmap_.reset();
  previous_ = nullptr;
  width_ = height_ = 0;
}

HDC OffScreenImage::prepare(HDC screen, std::int32_t width, std::int32_t height) {
  // A reused image still holds the previous paint's pixels, so the new paint must cover whatever
  // should change.
  if (dc_ && width == width_ && height == height_) return dc_.get();
  release();
  dc_.reset(CreateCompatibleDC(screen));
  bitmap_.reset(CreateCompatibleBitmap(screen, width, height));
  // Whichever half was made is freed too, leaving the object empty so that the next call tries
  // again.
  if (!dc_ || !bitmap_) {
    release();
    return nullptr;
  }
  // The context's initial bitmap is kept because release must select it back before ours can be
  // deleted.
  previous_ = SelectObject(dc_.get(), bitmap_.get());
  width_ = width;
  height_ = height;
  return dc_.get();
}

}  // namespace platform::win32
