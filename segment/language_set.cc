// Walks the languages record's body in place (see language_set.h).
#include "segment/language_set.h"

#include <cstring>

#include "port/little_endian.h"

namespace segment {

bool parseLanguageSet(const std::uint8_t* body, std::uint32_t length, LanguageSet* set) {
  if (length < 1 || body[0] == 0 || body[0] > kMostLanguages) return false;
  set->count = body[0];
  std::uint32_t offset = 1;
  for (std::uint32_t i = 0; i < set->count; ++i) {
    LanguageTexts& language = set->languages[i];
    const char** texts[] = {&language.tag,        &language.title,      &language.hint,
                            &language.folderDialogTitle, &language.promoLabel,
                            &language.link1Text,  &language.link2Text,  &language.windowTitle};
    for (const char** text : texts) {
      const void* nul = std::memchr(body + offset, 0, length - offset);
      if (nul == nullptr) return false;
      *text = reinterpret_cast<const char*>(body + offset);
      offset = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(nul) - body) + 1;
    }
    if (language.tag[0] == '\0') return false;
    for (const char* c = language.tag; *c != '\0'; ++c) {
      if (*c <= 0x20 || *c >= 0x7F) return false;
    }
  }
  return offset == length;
}

std::string languageSetRecord(std::span<const LanguageTexts> languages) {
  std::string body(1, static_cast<char>(languages.size()));
  for (const LanguageTexts& language : languages) {
    for (const char* text : {language.tag, language.title, language.hint, language.folderDialogTitle,
                             language.promoLabel, language.link1Text, language.link2Text,
                             language.windowTitle}) {
      body.append(text).push_back('\0');
    }
  }
  std::string record(kLanguageSetTag, sizeof kLanguageSetTag);
  port::appendLe32(&record, static_cast<std::uint32_t>(body.size()));
  return record + body;
}

}  // namespace segment
