// The places in the setup window that hold a maker's text or the setup's
// own words, with the room each gives a text: the window's definition
// (app/setup_window.cc) takes their sizes from here, and the maker's tool
// asks fitAtBuild how a text will fit before it builds a setup.
#pragma once

#include <string_view>

#include "text_fit/fit_text.h"

namespace text_fit {

enum class TextPlace {
  kTitle,          // titleLabel
  kHint,           // hintLabel
  kPromoLabel,     // promoLabel
  kPromoLink1,     // promoLink1
  kPromoLink2,     // promoLink2
  kBrowseButton,   // browseButton's caption
  kInstallButton,  // installButton's caption
  kFinishButton,   // finishButton's caption
};

// A picture button's caption keeps this much of the button free at its
// left and at its right.
inline constexpr std::int32_t kCaptionMargin = 8;

// The room a caption of `size` has on a picture button of `width` x `height`.
constexpr FitBox captionBox(std::int32_t width, std::int32_t height, std::int32_t size) {
  return {width - 2 * kCaptionMargin, height, size};
}

// The size of the control that holds `place`'s text, and the text's own size
// (0: the window font's).
struct PlaceSize {
  std::int32_t width;
  std::int32_t height;
  std::int32_t textSize;
};
constexpr PlaceSize placeSize(TextPlace place) {
  switch (place) {
    case TextPlace::kTitle: return {192, 24, 0};
    case TextPlace::kHint: return {303, 24, 0};
    case TextPlace::kPromoLabel: return {80, 24, 0};
    case TextPlace::kPromoLink1: return {80, 24, 0};
    case TextPlace::kPromoLink2: return {88, 24, 0};
    case TextPlace::kBrowseButton: return {64, 24, 0};
    case TextPlace::kInstallButton: return {250, 50, 20};
    case TextPlace::kFinishButton: return {220, 80, 24};
  }
  return {0, 0, 0};
}

// The room the text in `place` has.
FitBox boxOf(TextPlace place);

// How `text` (code page 936) will fit in `place`, by the build's estimate of
// the window font (estimated_measure.h): `ellipsis` set when the setup will
// have to cut it, `shrunk` or two lines when it will be drawn smaller.
FittedText fitAtBuild(std::string_view text, TextPlace place);

}  // namespace text_fit
