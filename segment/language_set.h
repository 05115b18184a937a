// The maker's languages: a record of the payload section (payload_records.h)
// that `setupkit build --product` writes when the product file names
// languages other than the setup's own alone, or a window title; read and
// written here side by side. It lists each
// language's tag and the maker's texts in it; the setup program takes the
// one that suits its user (app/languages/language_choice.h).
//
// Body layout, back to back with no padding:
//
// | Offset | Width | Field |
// |---|---|---|
// | 0 | 1 | the number of languages, 1 to kMostLanguages |
// | 1 | ... | for each language, eight texts each ending in a NUL: its tag ("en", "zh-CN"; ASCII), titleLabel's caption, hintLabel's caption, the folder dialog's prompt ("": the setup's own words for it), promoLabel's caption, promoLink1's caption, promoLink2's caption, the window's title ("": none) |
//
// Texts other than the tag are code page 936. The first language is the
// product file's top level, whose texts the window look record also holds.
// Nothing follows the last text; the record is read in place, never copied.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace segment {

inline constexpr char kLanguageSetTag[8] = {'L', 'A', 'N', 'G', 'S', 'E', 'T', '\0'};
inline constexpr std::uint32_t kMostLanguages = 8;

// The languages the setup program has its own words in
// (app/languages/words_*.txt), each with its Windows language identifier
// (LANGID): what a product's languages may be, and the version block's
// translation for a product whose first language it is.
struct KnownLanguage {
  std::string_view tag;
  std::uint16_t id;
};
inline constexpr KnownLanguage kKnownLanguages[] = {{"zh-CN", 0x0804}, {"en", 0x0409}};

// The known language `tag` names, or nullptr.
constexpr const KnownLanguage* knownLanguage(std::string_view tag) {
  for (const KnownLanguage& known : kKnownLanguages) {
    if (known.tag == tag) return &known;
  }
  return nullptr;
}

struct LanguageTexts {
  const char* tag;                // "en", "zh-CN"
  const char* title;              // titleLabel
  const char* hint;               // hintLabel
  const char* folderDialogTitle;  // "": the language's own prompt
  const char* promoLabel;         // promoLabel
  const char* link1Text;          // promoLink1's caption (its address is the look's)
  const char* link2Text;          // promoLink2's caption
  const char* windowTitle;        // the window's text for the taskbar; "": none
};

struct LanguageSet {
  std::uint32_t count;
  LanguageTexts languages[kMostLanguages];
};

// Walks a body laid out as above. False, with `*set` unspecified, when the
// count is 0 or above kMostLanguages, a text runs off the end, a tag is
// empty or not printable ASCII, or bytes are left over.
bool parseLanguageSet(const std::uint8_t* body, std::uint32_t length, LanguageSet* set);

// The whole record for `languages` (1 to kMostLanguages of them): the tag,
// the body's length and the body laid out as above.
std::string languageSetRecord(std::span<const LanguageTexts> languages);

}  // namespace segment
