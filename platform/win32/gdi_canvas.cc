#include "platform/win32/gdi_canvas.h"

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

RECT toRect(const Rect& area) {
  return {area.left, area.top, area.left + area.width, area.top + area.height};
}

}  // namespace

GdiCanvas::GdiCanvas(HDC dc, std::int32_t width, std::int32_t height, HFONT font)
    : dc_(dc), width_(width), height_(height), font_(font) {}

void GdiCanvas::fill(const Rect& area, Colour colour) {
  RECT rect = toRect(area);
  HBRUSH brush = CreateSolidBrush(colour);
  if (brush == nullptr) return;
  FillRect(dc_, &rect, brush);
  DeleteObject(brush);
}

void GdiCanvas::drawText(const Rect& area, std::string_view text, Colour colour,
                         const TextLayout& layout) {
  if (text.empty()) return;
  HGDIOBJ previousFont = SelectObject(dc_, font_);
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, colour);
  RECT rect = toRect(area);
  OffsetRect(&rect, layout.shiftX, layout.shiftY);
  HRGN clip = CreateRectRgn(area.left, area.top, area.left + area.width, area.top + area.height);
  SelectClipRgn(dc_, clip);
  auto length = static_cast<int>(text.size());
  UINT flags = DT_NOPREFIX | horizontalFlag(layout.horizontal);
  if (!layout.wordWrap) {
    // One line, cut where the area ends: no ellipsis, no wrapping.
    DrawTextA(dc_, text.data(), length, &rect, flags | DT_SINGLELINE | verticalFlag(layout.vertical));
  } else {
    // DrawText places wrapped text at the top only: measure it, then move it.
    RECT measured = rect;
    DrawTextA(dc_, text.data(), length, &measured, flags | DT_WORDBREAK | DT_CALCRECT);
    LONG textHeight = measured.bottom - measured.top;
    LONG room = (rect.bottom - rect.top) - textHeight;
    if (layout.vertical == VerticalAlign::kAlignCentre) rect.top += room / 2;
    if (layout.vertical == VerticalAlign::kAlignBottom) rect.top += room;
    rect.bottom = rect.top + textHeight;
    DrawTextA(dc_, text.data(), length, &rect, flags | DT_WORDBREAK);
  }
  SelectClipRgn(dc_, nullptr);
  if (clip != nullptr) DeleteObject(clip);
  SelectObject(dc_, previousFont);
}

Colour GdiCanvas::systemColour(SystemColour role) {
  return GetSysColor(role == SystemColour::kWindowFrame ? COLOR_WINDOWFRAME : COLOR_BTNFACE);
}

}  // namespace platform::win32
