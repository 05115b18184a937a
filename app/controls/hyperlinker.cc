// HyperLinker: the background colour, then the link text centred on one
// line in the colour of its state; a pointing hand over it. The pointer
// entering sets the hover state and takes the mouse capture, so that the
// move off the link is seen; leaving clears it.
#include "app/controls/controls.h"
#include "platform/kinds.h"

namespace app::controls {

using namespace platform;

std::string linkText(const ElementState& link) {
  std::string caption = link.text(link_property::kCaption);
  if (!caption.empty()) return caption;
  return link.integer(link_property::kLinkKind) == 0 ? link.text(link_property::kMailAddress)
                                                     : link.text(link_property::kWebAddress);
}

Colour linkTextColour(const ElementState& link, bool hover, bool visited) {
  if (hover) return link.colour(link_property::kHoverColour);
  if (visited) return link.colour(link_property::kVisitedColour);
  return link.colour(link_property::kNormalColour);
}

namespace {

class HyperLinker final : public ControlBehaviour {
 public:
  void paint(Canvas& canvas, const ElementState& link) override {
    Rect all{0, 0, canvas.width(), canvas.height()};
    canvas.fill(all, backgroundColour(canvas, link.colour(link_property::kBackgroundColour)));
    TextLayout layout{HorizontalAlign::kAlignCentre, VerticalAlign::kAlignCentre, false, 0, 0};
    canvas.drawText(all, linkText(link), linkTextColour(link, hover_, visited_), layout);
  }

  Reaction react(const InputEvent& event, const ElementState&) override {
    if (event.type == InputType::kPointerMove) {
      if (event.inside && !hover_) {
        hover_ = true;
        return {true, Capture::kTake, false};
      }
      if (!event.inside && hover_) {
        hover_ = false;
        return {true, Capture::kRelease, false};
      }
    }
    if (event.type == InputType::kCaptureLost && hover_) {
      hover_ = false;
      return {true, Capture::kKeep, false};
    }
    return {};
  }

  PointerShape pointer(const ElementState&) const override { return PointerShape::kHand; }

 private:
  bool hover_ = false;
  bool visited_ = false;  // set once an address has been opened
};

}  // namespace

std::unique_ptr<ControlBehaviour> makeHyperLinker(const ElementState&) {
  return std::make_unique<HyperLinker>();
}

}  // namespace app::controls
