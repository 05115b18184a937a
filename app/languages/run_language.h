// The language of one run, from what the program image carries: the tags
// of the maker's languages record (a product without one speaks the
// setup's own language, zh-CN) and the user's interface language give the
// language (language_choice.h), whose words the setup uses and whose texts
// replace the first language's in the window look.
#pragma once

#include <cstdint>

#include "app/languages/chosen_language.h"
#include "segment/payload_records.h"

namespace app::languages {

struct RunLanguage {
  ChosenLanguage chosen;
  bool hasLook = false;        // the image carries a window look record
  segment::WindowLook look{};  // it, with the chosen language's texts
  const char* windowTitle = "";  // the window's text; "": none
};

// The language for a user whose interface language is `userLanguage`.
RunLanguage languageForRun(const segment::PayloadSection& payload, std::uint16_t userLanguage);

}  // namespace app::languages
