// The run's language (see run_language.h).
#include "app/languages/run_language.h"

#include "app/languages/language_choice.h"

namespace app::languages {

RunLanguage languageForRun(const segment::PayloadSection& payload, std::uint16_t userLanguage) {
  RunLanguage run;
  run.chosen = {&kWordSets[0], nullptr};
  run.hasLook = payload.hasLook;
  run.look = payload.look;
  // Here the look keeps its own texts, and the null prompt makes folderDialogTitle use the
  // constants segment's.
  if (!payload.hasLanguages) return run;

  const segment::LanguageSet& set = payload.languages;
  const char* tags[segment::kMostLanguages];
  // Relies on a count of at least one and at most kMostLanguages, the size of tags.
  for (std::uint32_t i = 0; i < set.count; ++i) tags[i] = set.languages[i].tag;
  const segment::LanguageTexts& texts = set.languages[chooseLanguage(userLanguage, {tags, set.count})];
  const Words* words = wordsOf(texts.tag);
  // A language without words of its own falls back to the first word set, while the maker's texts
  // below still come from the chosen language.
  run.chosen = {words != nullptr ? words : &kWordSets[0], texts.folderDialogTitle};
  run.windowTitle = texts.windowTitle;
  run.look.title = texts.title;
  run.look.hint = texts.hint;
  run.look.promoLabel = texts.promoLabel;
  run.look.link1Text = texts.link1Text;
  run.look.link2Text = texts.link2Text;
  return run;
}

}  // namespace app::languages
