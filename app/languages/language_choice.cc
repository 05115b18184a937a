// The choice of language (see language_choice.h).
#include "app/languages/language_choice.h"

#include "segment/language_set.h"

namespace app::languages {
namespace {

// Drops the sublanguage bits: 0x0409 and 0x0809 both give 0x009.
constexpr std::uint16_t primaryOf(std::uint16_t id) { return id & 0x3FF; }

}  // namespace

const Words* wordsOf(std::string_view tag) {
  for (const Words& words : kWordSets) {
    if (tag == words.tag) return &words;
  }
  return nullptr;
}

std::uint16_t languageIdOf(std::string_view tag) {
  const segment::KnownLanguage* known = segment::knownLanguage(tag);
  return known != nullptr ? known->id : 0;
}

std::size_t chooseLanguage(std::uint16_t userLanguage, std::span<const char* const> tags) {
  // All tags are tried for an exact match first, so a later exact one wins over an earlier one
  // that shares only the primary language.
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (languageIdOf(tags[i]) == userLanguage) return i;
  }
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const std::uint16_t id = languageIdOf(tags[i]);
    // Identifier 0 marks an unknown tag and is skipped, or it would match a user language whose
    // primary part is 0.
    if (id != 0 && primaryOf(id) == primaryOf(userLanguage)) return i;
  }
  return 0;
}

}  // namespace app::languages
