// The texts of the flow's messages, joined from the window's texts (code
// page 936), the paths concerned and the system's reason. A message about a
// failure after the install began carries the undo's note: that nothing was
// changed, or what could not be put back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace app::flow {

std::string noDirectoryMessage(const std::string& directory);
// Figures in whole MB: what is needed and what is missing rounded up, what
// is free rounded down.
std::string noRoomMessage(const std::string& directory, std::uint64_t needed,
                          std::uint64_t free);

// What a rolled-back install tells: nothing changed when `notRestored` is
// empty, else the first five paths it holds and how many more.
std::string undoNote(const std::vector<std::string>& notRestored);

// A link among the install directory's folders or at its archive file
// (`note` empty), or one met while unpacking.
std::string linkMessage(const std::string& link, const std::string& note = "");
std::string writeFailedMessage(const std::string& archiveFile, const std::string& reason,
                               const std::string& note);
std::string unpackFailedMessage(const std::string& archiveFile, const std::string& reason,
                                const std::string& note);
// Why the install could not begin (begin undid itself).
std::string beginFailedMessage(const platform::InstallBegin& begun);
// The uninstaller, the install record or the uninstall entry could not be
// written (the install was rolled back).
std::string uninstallWriteFailedMessage(const std::string& path, const std::string& reason,
                                        const std::string& note);
// Whether to put the carried, older version over the installed one.
std::string olderVersionQuestion(const std::string& installed, const std::string& carried);
// A silent install's refusal in the same case (it asks nobody).
std::string newerInstalledMessage(const std::string& installed, const std::string& carried);
// Why a removal did not go through: no record, a damaged one, or the first
// paths that could not be deleted.
std::string removalFailedMessage(const platform::RemovalOutcome& outcome);
std::string commitFailedMessage(const std::string& undoFolder, const std::string& note);
// Where the program is and, when one was saved, its desktop shortcut.
std::string notStartedMessage(const std::string& program,
                              const std::optional<std::string>& shortcut);

}  // namespace app::flow
