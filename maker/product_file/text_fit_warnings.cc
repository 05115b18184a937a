// The texts that will not fit (see text_fit_warnings.h).
#include "maker/product_file/text_fit_warnings.h"

#include "maker/archive/name_rules.h"
#include "text_fit/text_places.h"

namespace maker {
namespace {

using text_fit::TextPlace;

struct PlacedText {
  const char* key;      // below the language's table
  const char* control;  // the place's control
  TextPlace place;
  std::string LanguageTexts::*text;
};

constexpr PlacedText kPlaced[] = {
    {"title", "titleLabel", TextPlace::kTitle, &LanguageTexts::title},
    {"hint", "hintLabel", TextPlace::kHint, &LanguageTexts::hint},
    {"promo.label", "promoLabel", TextPlace::kPromoLabel, &LanguageTexts::promoLabel},
    {"promo.link1", "promoLink1", TextPlace::kPromoLink1, &LanguageTexts::link1Text},
    {"promo.link2", "promoLink2", TextPlace::kPromoLink2, &LanguageTexts::link2Text},
};

}  // namespace

std::vector<std::string> textFitWarnings(const ProductFile& product) {
  std::vector<std::string> warnings;
  const std::vector<LanguageTexts> languages = product.textsByLanguage();
  for (std::size_t i = 0; i < languages.size(); ++i) {
    for (const PlacedText& placed : kPlaced) {
      const bool promo = placed.place != TextPlace::kTitle && placed.place != TextPlace::kHint;
      if (promo && !product.promoShown) continue;
      std::string text = languages[i].*placed.text;
      if (i > 0 && text == languages[0].*placed.text) continue;  // the first's, named there
      if (text.empty() && placed.place == TextPlace::kPromoLink1) text = product.link1.url;
      if (text.empty() && placed.place == TextPlace::kPromoLink2) text = product.link2.url;
      if (!text_fit::fitAtBuild(text, placed.place).ellipsis) continue;
      const std::string key = i == 0 ? std::string(placed.key)
                                     : "texts." + languages[i].tag + "." + placed.key;
      const text_fit::PlaceSize size = text_fit::placeSize(placed.place);
      warnings.push_back(key + ": \"" + printableName(text) + "\" does not fit " + placed.control +
                         " (" + std::to_string(size.width) + " x " + std::to_string(size.height) +
                         " pixels) even smaller or on two lines: the setup will cut it with an "
                         "ellipsis");
    }
  }
  return warnings;
}

}  // namespace maker
