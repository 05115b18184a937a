#include "app/flow/messages.h"

#include "app/window_texts.h"

namespace app::flow {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

std::string failedStep(const char* step, const std::string& path, const std::string& reason) {
  std::string text = std::string(step) + "\n" + path + "\n";
  if (!reason.empty()) text += reason + "\n";
  return text + "\n" + texts::chooseAnotherText;
}

}  // namespace

std::string noDirectoryMessage(const std::string& directory) {
  return failedStep(texts::noDirectoryText, directory, "");
}

std::string noRoomMessage(const std::string& directory, std::uint64_t needed,
                          std::uint64_t free) {
  const std::uint64_t missing = needed > free ? needed - free : 0;
  std::string figures = std::string(texts::roomNeededText) +
                        std::to_string((needed + kMiB - 1) / kMiB) + texts::roomFreeText +
                        std::to_string(free / kMiB) + texts::roomMissingText +
                        std::to_string((missing + kMiB - 1) / kMiB) + texts::roomEndText;
  return failedStep(texts::noRoomText, directory, figures);
}

std::string linkMessage(const std::string& link) {
  return failedStep(texts::linkText, link, texts::linkHintText);
}

std::string writeFailedMessage(const std::string& archiveFile, const std::string& reason) {
  return failedStep(texts::writeFailedText, archiveFile, reason);
}

std::string unpackFailedMessage(const std::string& archiveFile, const std::string& reason) {
  return failedStep(texts::unpackFailedText, archiveFile, reason);
}

std::string notStartedMessage(const std::string& program,
                              const std::optional<std::string>& shortcut) {
  std::string text = std::string(texts::notStartedText) + "\n" + program + "\n\n";
  if (shortcut) return text + texts::shortcutIsText + "\n" + *shortcut;
  return text + texts::noShortcutText;
}

}  // namespace app::flow
