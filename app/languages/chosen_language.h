// The language this run of the setup speaks, chosen once at start (before
// the window is built) and then read by the flow and the window: the
// setup's own words and the maker's texts that the flow shows itself.
// Until a choice is made it is the setup's own language, zh-CN, with the
// constants segment's folder prompt.
#pragma once

#include <string>

#include "app/languages/word_sets.h"

namespace app::languages {

struct ChosenLanguage {
  const Words* words;             // never nullptr
  // The maker's prompt in this language; "": the words' own; nullptr: the
  // constants segment's (a product without a languages record).
  const char* folderDialogTitle;
};

// Makes `chosen` the language of the rest of the run.
void useLanguage(const ChosenLanguage& chosen);

// The setup's own words in the chosen language.
const Words& words();

// The folder dialog's prompt, as the chosen language gives it.
const char* folderDialogTitle();

// A message box's title: the product's name (the shortcut's description,
// from the constants segment) and the words' title end, "Brisolan 安装程序"
// or "Brisolan Setup".
std::string messageTitle();

}  // namespace app::languages
