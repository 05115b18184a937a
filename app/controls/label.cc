// Label: the background colour, then the caption in the text colour, one
// line (unless word wrap is on), aligned as its settings say; fitted into
// the label when its settings ask for it, else cut at its edge.
#include "app/controls/controls.h"
#include "app/controls/fitted_text.h"
#include "platform/kinds.h"

namespace app::controls {

using namespace platform;

// Both switches give every stored number a meaning: 1 and 2 choose centre and right, or centre and
// bottom, and anything else falls back to left and top, so the two alignments are set whatever the
// property holds.
TextLayout labelLayout(const ElementState& label) {
  TextLayout layout;
  switch (label.integer(label_property::kHorizontalAlignment)) {
    case 1: layout.horizontal = HorizontalAlign::kAlignCentre; break;
    case 2: layout.horizontal = HorizontalAlign::kAlignRight; break;
    default: layout.horizontal = HorizontalAlign::kAlignLeft; break;
  }
  switch (label.integer(label_property::kVerticalAlignment)) {
    case 1: layout.vertical = VerticalAlign::kAlignCentre; break;
    case 2: layout.vertical = VerticalAlign::kAlignBottom; break;
    default: layout.vertical = VerticalAlign::kAlignTop; break;
  }
  layout.wordWrap = label.logical(label_property::kWordWrap);
  return layout;
}

namespace {

class Label final : public ControlBehaviour {
 public:
  void paint(Canvas& canvas, const ElementState& label) override {
    Rect all{0, 0, canvas.width(), canvas.height()};
    canvas.fill(all, backgroundColour(canvas, label.colour(label_property::kBackgroundColour)));
    const std::string caption = label.text(label_property::kCaption);
    const Colour colour = label.colour(label_property::kTextColour);
    if (label.logical(label_property::kFitCaption)) {
      drawFittedText(canvas, all, caption, colour, labelLayout(label));
    } else {
      canvas.drawText(all, caption, colour, labelLayout(label));
    }
  }
};

}  // namespace

std::unique_ptr<ControlBehaviour> makeLabel(const ElementState&) { return std::make_unique<Label>(); }

}  // namespace app::controls
