// Fitting a text into its place: the setup window's texts (the maker's
// captions, the setup's own words) are never cut mid-glyph. A text that
// fits in one line at its place's size stays as it is; else it takes a
// smaller size, down to three quarters of it; else two lines where two fit
// in the place's height, broken at a space or beside a Chinese character
// when it can be; else, as the last resort, it ends in an ellipsis at the
// smallest size. Texts are code page 936 bytes; a lead byte and its trail
// byte are one character and are never parted.
//
// Sections: the measure; the place; the fit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace text_fit {

// ---- The measure ----------------------------------------------------------------------

// How wide a text is drawn at a size: the setup program asks its canvas (the
// system's GUI font), the maker's tool an estimate of it (estimated_measure.h).
// Sizes are the font's em height in pixels.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // The window font's own size.
  virtual std::int32_t defaultSize() const = 0;
  // The advance width of `text` in one line at `size`.
  virtual std::int32_t width(std::string_view text, std::int32_t size) const = 0;
  // The height one line takes at `size`.
  virtual std::int32_t lineHeight(std::int32_t size) const = 0;
};

// ---- The place ------------------------------------------------------------------------

struct FitBox {
  std::int32_t width;
  std::int32_t height;
  std::int32_t size = 0;  // the text's own size; 0: the measure's default size
};

// The smallest size a text of `size` is shrunk to: three quarters of it,
// rounded up, and never below 8 pixels (nor above `size`).
std::int32_t smallestSize(std::int32_t size);

// ---- The fit --------------------------------------------------------------------------

struct FittedText {
  std::int32_t size = 0;           // the size it is drawn at
  std::vector<std::string> lines;  // one or two, each as wide as the box at most
  bool shrunk = false;             // drawn below its own size
  bool ellipsis = false;           // cut, its last line ending in "…"
};

// The code page 936 form of the ellipsis, U+2026.
inline constexpr char kEllipsis[] = "\xA1\xAD";

// Fits `text` into `box` as the header says. An empty text is one empty
// line. A box too narrow for even the ellipsis gives one empty line, with
// `ellipsis` set.
FittedText fitText(std::string_view text, const FitBox& box, const TextMeasure& measure);

}  // namespace text_fit
