/*
 * Builds the flow's message texts as plain strings and keeps no state. Messages about a failed
 * step go through failedStep, which fixes their layout and closing text; notStartedMessage lays
 * out its own. undoNote turns the paths a rollback could not restore into a paragraph that callers
 * pass on as the note, so the rollback has to run before the message is built. beginFailedMessage
 * makes its note itself, from the paths its argument carries.
 */
#include "app/flow/messages.h"

#include "app/window_texts.h"

namespace app::flow {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::size_t kPathsNamed = 5;  // paths a message lists before "and n more"

// An empty reason or note drops out together with its line breaks, so the path is still followed
// by exactly one blank line.
std::string failedStep(const char* step, const std::string& path, const std::string& reason,
                       const std::string& note = "") {
  std::string text = std::string(step) + "\n" + path + "\n";
  if (!reason.empty()) text += reason + "\n";
  text += "\n";
  if (!note.empty()) text += note + "\n\n";
  return text + texts::chooseAnotherText;
}

}  // namespace

std::string noDirectoryMessage(const std::string& directory) {
  return failedStep(texts::noDirectoryText, directory, "");
}

std::string noRoomMessage(const std::string& directory, std::uint64_t needed,
                          std::uint64_t free) {
  // The subtraction is unsigned and would wrap to a huge figure if free exceeded needed. With
  // needed at 5 MiB + 1 byte and free at 5 MiB, the text says 6 needed, 5 free, 1 missing.
  const std::uint64_t missing = needed > free ? needed - free : 0;
  std::string figures = std::string(texts::roomNeededText) +
                        std::to_string((needed + kMiB - 1) / kMiB) + texts::roomFreeText +
                        std::to_string(free / kMiB) + texts::roomMissingText +
                        std::to_string((missing + kMiB - 1) / kMiB) + texts::roomEndText;
  return failedStep(texts::noRoomText, directory, figures);
}

std::string undoNote(const std::vector<std::string>& notRestored) {
  if (notRestored.empty()) return texts::nothingChangedText;
  std::string text = texts::notRestoredText;
  for (std::size_t i = 0; i < notRestored.size() && i < kPathsNamed; ++i) {
    text += "\n" + notRestored[i];
  }
  // Seven paths give five lines and a count of 2; exactly five give no count line.
  if (notRestored.size() > kPathsNamed) {
    text += std::string("\n") + texts::moreNotRestoredText +
            std::to_string(notRestored.size() - kPathsNamed) + texts::moreEndText;
  }
  return text;
}

std::string linkMessage(const std::string& link, const std::string& note) {
  // The hint takes the reason's place, since a link comes with no system reason.
  return failedStep(texts::linkText, link, texts::linkHintText, note);
}

std::string writeFailedMessage(const std::string& archiveFile, const std::string& reason,
                               const std::string& note) {
  return failedStep(texts::writeFailedText, archiveFile, reason, note);
}

std::string unpackFailedMessage(const std::string& archiveFile, const std::string& reason,
                                const std::string& note) {
  return failedStep(texts::unpackFailedText, archiveFile, reason, note);
}

std::string beginFailedMessage(const platform::InstallBegin& begun) {
  const std::string note = undoNote(begun.notRestored);
  switch (begun.failure) {
    case platform::BeginFailure::kLinkInTheWay:
      return linkMessage(begun.path, note);
    case platform::BeginFailure::kLeftoverNotCleared:
      return failedStep(texts::leftoverText, begun.path, begun.reason, note);
    case platform::BeginFailure::kUndoFolderNotMade:
      return failedStep(texts::undoFolderText, begun.path, begun.reason, note);
    case platform::BeginFailure::kNotMovedAside:
      return failedStep(texts::replaceFailedText, begun.path, begun.reason, note);
    case platform::BeginFailure::kProductNamesUndoFolder:
    case platform::BeginFailure::kNone:
      break;
  }
  // Reached by the two cases that break, and by a value outside the enum.
  return failedStep(texts::damagedSetupText, begun.path, begun.reason, note);
}

std::string commitFailedMessage(const std::string& undoFolder, const std::string& note) {
  return failedStep(texts::commitFailedText, undoFolder, "", note);
}

std::string notStartedMessage(const std::string& program,
                              const std::optional<std::string>& shortcut) {
  std::string text = std::string(texts::notStartedText) + "\n" + program + "\n\n";
  // The shortcut is dereferenced only when it holds a path.
  if (shortcut) return text + texts::shortcutIsText + "\n" + *shortcut;
  return text + texts::noShortcutText;
}

}  // namespace app::flow
