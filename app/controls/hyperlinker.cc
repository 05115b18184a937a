// HyperLinker: the background colour, then the link text centred on one
// line (fitted into the link) in the colour of its state; a pointing hand over it. The pointer
// entering sets the hover state and takes the mouse capture, so that the
// move off the link is seen; leaving clears it. A press opens the link's
// address with the system's handler; once that worked the link keeps its
// visited colour. An empty address opens nothing.
#include "app/controls/controls.h"
#include "app/controls/fitted_text.h"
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

std::string linkAddress(const ElementState& link) {
  if (link.integer(link_property::kLinkKind) == 0) {
    std::string mail = link.text(link_property::kMailAddress);
    return mail.empty() ? std::string() : "mailto:" + mail;
  }
  return link.text(link_property::kWebAddress);
}

namespace {

class HyperLinker final : public ControlBehaviour {
 public:
  void paint(Canvas& canvas, const ElementState& link) override {
    Rect all{0, 0, canvas.width(), canvas.height()};
    canvas.fill(all, backgroundColour(canvas, link.colour(link_property::kBackgroundColour)));
    TextLayout layout{HorizontalAlign::kAlignCentre, VerticalAlign::kAlignCentre, false, 0, 0};
    drawFittedText(canvas, all, linkText(link), linkTextColour(link, hover_, visited_), layout);
  }

  Reaction react(const InputEvent& event, const ElementState& link) override {
    switch (event.type) {
      case InputType::kPointerMove:
        if (event.inside && !hover_) {
          hover_ = true;
          return {true, Capture::kTake, false, {}};
        }
        if (!event.inside && hover_) {
          hover_ = false;
          return {true, Capture::kRelease, false, {}};
        }
        return {};
      case InputType::kPointerLeave:
        if (!hover_) return {};
        hover_ = false;
        return {true, Capture::kRelease, false, {}};
      case InputType::kCaptureLost:
        if (!hover_) return {};
        hover_ = false;
        return {true, Capture::kKeep, false, {}};
      case InputType::kLeftDown:
        if (!event.inside || link.disabled) return {};
        return {false, Capture::kKeep, false, linkAddress(link)};
      case InputType::kAddressOpened:
        if (visited_) return {};
        visited_ = true;
        return {true, Capture::kKeep, false, {}};
      default:
        return {};
    }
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
