// The undo folder's lists: the relative paths of the files an install moved
// aside, the nth path naming the aside copy "n" (from 1). The journal is
// written whole before the first file is moved, so every aside copy that
// exists is listed; the install's commit renames it to the done list, after
// which the copies are only deleted. Each path is followed by a NUL byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

inline constexpr char kJournalName[] = "journal";
inline constexpr char kDoneListName[] = "done";

// Creates `file` anew with `paths`, in one write request, and closes it.
// False with the port's error in `*error` (0 for a short write) when any
// step fails; the file may then exist and hold part of the list.
bool writeUndoList(const std::string& file, const std::vector<std::string>& paths,
                   std::uint32_t* error);

// The paths listed in `file`; a last path without its NUL (a list cut short)
// is left out. None, with the port's error in `*error`, when it cannot be
// opened or read.
std::optional<std::vector<std::string>> readUndoList(const std::string& file,
                                                     std::uint32_t* error);

// Deletes a file, read-only or not (an aside copy keeps its attributes).
bool deleteAnyFile(const std::string& path);

}  // namespace platform
