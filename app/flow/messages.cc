#include "app/flow/messages.h"

#include "app/languages/chosen_language.h"

namespace app::flow {
namespace {

using languages::words;

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::size_t kPathsNamed = 5;  // paths a message lists before "and n more"

std::string failedStep(const char* step, const std::string& path, const std::string& reason,
                       const std::string& note = "") {
  std::string text = std::string(step) + "\n" + path + "\n";
  if (!reason.empty()) text += reason + "\n";
  text += "\n";
  if (!note.empty()) text += note + "\n\n";
  return text + words().chooseAnotherText;
}

}  // namespace

std::string noDirectoryMessage(const std::string& directory) {
  return failedStep(words().noDirectoryText, directory, "");
}

std::string noRoomMessage(const std::string& directory, std::uint64_t needed,
                          std::uint64_t free) {
  const std::uint64_t missing = needed > free ? needed - free : 0;
  std::string figures = std::string(words().roomNeededText) +
                        std::to_string((needed + kMiB - 1) / kMiB) + words().roomFreeText +
                        std::to_string(free / kMiB) + words().roomMissingText +
                        std::to_string((missing + kMiB - 1) / kMiB) + words().roomEndText;
  return failedStep(words().noRoomText, directory, figures);
}

namespace {

// `heading`, then the first paths, one a line, and how many more.
std::string listedPaths(const char* heading, const std::vector<std::string>& paths) {
  std::string text = heading;
  for (std::size_t i = 0; i < paths.size() && i < kPathsNamed; ++i) text += "\n" + paths[i];
  if (paths.size() > kPathsNamed) {
    text += std::string("\n") + words().moreNotRestoredText + std::to_string(paths.size() - kPathsNamed) +
            words().moreEndText;
  }
  return text;
}

}  // namespace

std::string undoNote(const std::vector<std::string>& notRestored) {
  if (notRestored.empty()) return words().nothingChangedText;
  return listedPaths(words().notRestoredText, notRestored);
}

std::string uninstallWriteFailedMessage(const std::string& path, const std::string& reason,
                                        const std::string& note) {
  return failedStep(words().uninstallWriteText, path, reason, note);
}

std::string olderVersionQuestion(const std::string& installed, const std::string& carried) {
  return std::string(words().olderVersionText) + installed + words().olderVersionMiddleText + carried +
         words().olderVersionEndText;
}

std::string newerInstalledMessage(const std::string& installed, const std::string& carried) {
  return std::string(words().olderVersionText) + installed + words().newerInstalledMiddleText + carried +
         words().newerInstalledEndText;
}

std::string removalFailedMessage(const platform::RemovalOutcome& outcome) {
  using Result = platform::RemovalOutcome::Result;
  switch (outcome.result) {
    case Result::kNoRecord: return std::string(words().noRecordText) + "\n" + outcome.path;
    case Result::kRecordDamaged: return std::string(words().damagedRecordText) + "\n" + outcome.path;
    default: return listedPaths(words().notRemovedText, outcome.notRemoved);
  }
}

std::string linkMessage(const std::string& link, const std::string& note) {
  return failedStep(words().linkText, link, words().linkHintText, note);
}

std::string writeFailedMessage(const std::string& archiveFile, const std::string& reason,
                               const std::string& note) {
  return failedStep(words().writeFailedText, archiveFile, reason, note);
}

std::string unpackFailedMessage(const std::string& archiveFile, const std::string& reason,
                                const std::string& note) {
  return failedStep(words().unpackFailedText, archiveFile, reason, note);
}

std::string beginFailedMessage(const platform::InstallBegin& begun) {
  const std::string note = undoNote(begun.notRestored);
  switch (begun.failure) {
    case platform::BeginFailure::kLinkInTheWay:
      return linkMessage(begun.path, note);
    case platform::BeginFailure::kLeftoverNotCleared:
      return failedStep(words().leftoverText, begun.path, begun.reason, note);
    case platform::BeginFailure::kUndoFolderNotMade:
      return failedStep(words().undoFolderText, begun.path, begun.reason, note);
    case platform::BeginFailure::kNotMovedAside:
      return failedStep(words().replaceFailedText, begun.path, begun.reason, note);
    case platform::BeginFailure::kUntrustedUndoFolder:
      return failedStep(words().untrustedUndoFolderText, begun.path, words().untrustedUndoFolderHintText);
    case platform::BeginFailure::kProductNameRefused:
      return failedStep(words().productNameRefusedText, begun.path, "", note);
    case platform::BeginFailure::kProductNamesUndoFolder:
    case platform::BeginFailure::kNone:
      break;
  }
  return failedStep(words().damagedSetupText, begun.path, begun.reason, note);
}

std::string commitFailedMessage(const std::string& undoFolder, const std::string& note) {
  return failedStep(words().commitFailedText, undoFolder, "", note);
}

std::string notStartedMessage(const std::string& program,
                              const std::optional<std::string>& shortcut) {
  std::string text = std::string(words().notStartedText) + "\n" + program + "\n\n";
  if (shortcut) return text + words().shortcutIsText + "\n" + *shortcut;
  return text + words().noShortcutText;
}

}  // namespace app::flow
