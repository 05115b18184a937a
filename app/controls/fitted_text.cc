// Drawing a fitted text (see fitted_text.h).
#include "app/controls/fitted_text.h"

namespace app::controls {

using namespace platform;

void drawFittedText(Canvas& canvas, const Rect& area, std::string_view text, Colour colour,
                    TextLayout layout) {
  const CanvasMeasure measure(canvas);
  const text_fit::FittedText fitted =
      text_fit::fitText(text, {area.width, area.height, layout.size}, measure);
  if (fitted.lines.size() == 1 && !fitted.shrunk && !fitted.ellipsis) {
    canvas.drawText(area, text, colour, layout);  // as the control draws an unfitted text
    return;
  }
  layout.wordWrap = false;
  layout.size = fitted.size;
  if (fitted.lines.size() == 1) {
    canvas.drawText(area, fitted.lines[0], colour, layout);
    return;
  }
  // Two lines as one block, placed as the layout says, each line in a band
  // of its own height.
  const std::int32_t line = canvas.lineHeight(fitted.size);
  const std::int32_t block = line * static_cast<std::int32_t>(fitted.lines.size());
  std::int32_t top = area.top;
  if (layout.vertical == VerticalAlign::kAlignCentre) top += (area.height - block) / 2;
  if (layout.vertical == VerticalAlign::kAlignBottom) top += area.height - block;
  layout.vertical = VerticalAlign::kAlignCentre;
  for (const std::string& row : fitted.lines) {
    canvas.drawText({area.left, top, area.width, line}, row, colour, layout);
    top += line;
  }
}

}  // namespace app::controls
