// Which of a product's languages the setup speaks: the user's own when the
// product has it, else one of the same primary language, else the
// product's first. Languages are named by their tags ("en", "zh-CN") and,
// for the comparison, by Windows language identifiers (LANGID: the primary
// language in the low 10 bits, the sublanguage above them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "app/languages/word_sets.h"

namespace app::languages {

// The setup's own words in the language `tag` names, or nullptr when it has
// none in that language.
const Words* wordsOf(std::string_view tag);

// The language identifier of a tag the setup has words for
// (segment::kKnownLanguages: zh-CN 0x0804, en 0x0409, English as written in
// the United States); 0 for any other tag.
std::uint16_t languageIdOf(std::string_view tag);

// The index in `tags` (at least one) of the language for a user whose user
// interface language is `userLanguage` (GetUserDefaultUILanguage): the
// first tag whose identifier is that one, else the first of the same
// primary language, else 0.
std::size_t chooseLanguage(std::uint16_t userLanguage, std::span<const char* const> tags);

}  // namespace app::languages
