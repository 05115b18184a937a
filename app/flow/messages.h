// The texts of the flow's messages, joined from the window's texts (code
// page 936), the paths concerned and the system's reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app::flow {

std::string noDirectoryMessage(const std::string& directory);
// Figures in whole MB: what is needed and what is missing rounded up, what
// is free rounded down.
std::string noRoomMessage(const std::string& directory, std::uint64_t needed,
                          std::uint64_t free);
// A link among the install directory's folders or at its archive file.
std::string linkMessage(const std::string& link);
std::string writeFailedMessage(const std::string& archiveFile, const std::string& reason);
std::string unpackFailedMessage(const std::string& archiveFile, const std::string& reason);
// Where the program is and, when one was saved, its desktop shortcut.
std::string notStartedMessage(const std::string& program,
                              const std::optional<std::string>& shortcut);

}  // namespace app::flow
