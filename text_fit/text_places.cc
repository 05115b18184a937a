// The setup window's text places (see text_places.h).
#include "text_fit/text_places.h"

#include "text_fit/estimated_measure.h"

namespace text_fit {

// Turns a place into the box its text must fit, and fits a text there with the build's font
// estimate.
FitBox boxOf(TextPlace place) {
  const PlaceSize size = placeSize(place);
  if (place == TextPlace::kInstallButton || place == TextPlace::kFinishButton) {
    // The install button's caption gets 250 - 16 = 234 pixels.
    return captionBox(size.width, size.height, size.textSize);
  }
  return {size.width, size.height, size.textSize};
}

FittedText fitAtBuild(std::string_view text, TextPlace place) {
  const EstimatedMeasure measure;
  return fitText(text, boxOf(place), measure);
}

}  // namespace text_fit
