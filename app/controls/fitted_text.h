// Drawing a text fitted into its area (text_fit/fit_text.h), measured by the
// canvas's own window font: what fits in one line at its size is drawn as
// one plain call, exactly as an unfitted text; a smaller size, two lines or
// an ellipsis otherwise, each line drawn whole within the area.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/canvas.h"
#include "text_fit/fit_text.h"

namespace app::controls {

// The canvas's window font as a text_fit measure.
class CanvasMeasure final : public text_fit::TextMeasure {
 public:
  explicit CanvasMeasure(platform::Canvas& canvas) : canvas_(canvas) {}
  std::int32_t defaultSize() const override { return canvas_.textSize(); }
  std::int32_t width(std::string_view text, std::int32_t size) const override {
    return canvas_.textWidth(text, size);
  }
  std::int32_t lineHeight(std::int32_t size) const override { return canvas_.lineHeight(size); }

 private:
  platform::Canvas& canvas_;
};

// Fits `text` into `box` and draws it in `area` (the box's room, placed)
// laid out as `layout` says; `layout.size` is the text's own size (0: the
// window font's). A text that needs fitting is drawn without word wrap:
// the fit makes its lines.
void drawFittedText(platform::Canvas& canvas, const platform::Rect& area, std::string_view text,
                    platform::Colour colour, platform::TextLayout layout);

}  // namespace app::controls
