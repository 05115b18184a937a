// The chosen language (see chosen_language.h): one value for the run,
// written once at start on the window's thread, before anything reads it.
#include "app/languages/chosen_language.h"

#include "segment/constants_segment.h"

namespace app::languages {
namespace {

ChosenLanguage chosen{&kWordSets[0], nullptr};

}  // namespace

void useLanguage(const ChosenLanguage& language) {
  chosen = language;
}

const Words& words() { return *chosen.words; }

const char* folderDialogTitle() {
  if (chosen.folderDialogTitle == nullptr) return segment::setupConstants().folderDialogTitle;
  if (chosen.folderDialogTitle[0] == '\0') return chosen.words->folderPrompt;
  return chosen.folderDialogTitle;
}

std::string messageTitle() {
  return std::string(segment::setupConstants().shortcutDescription) + chosen.words->messageTitleEnd;
}

}  // namespace app::languages
