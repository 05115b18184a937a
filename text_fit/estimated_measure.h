// The maker's tool's estimate of how the setup program's window font
// measures a text, for warnings at build time: the font is the user's
// system's, unknown when the setup is built, so the estimate takes a wide
// one at 12 pixels (the larger of the usual sizes: 11 for the Latin
// interface fonts at 96 dots per inch, 12 for the Chinese one), Latin
// letters as wide as in DejaVu Sans and each double-byte character one em.
// It errs toward too wide: a text it fits, the setup fits too.
#pragma once

#include "text_fit/fit_text.h"

namespace text_fit {

class EstimatedMeasure final : public TextMeasure {
 public:
  std::int32_t defaultSize() const override { return 12; }
  std::int32_t width(std::string_view text, std::int32_t size) const override;
  std::int32_t lineHeight(std::int32_t size) const override;
};

}  // namespace text_fit
