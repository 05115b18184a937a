// The undo folder's lists. The journal names, relative to the install
// directory, the files an install moves aside (the nth naming the aside
// copy "n", from 1), then the files and the directories it will create
// (each directory after its parent), so that whatever a setup ended in the
// middle left can be put back. It is written whole and flushed to the disk
// before the first file is moved or written; the install's commit renames it
// to the done list, after which the aside copies are only deleted.
//
// On disk each name is followed by a NUL byte, and an empty name (a lone
// NUL) ends the moved-aside and the created-files parts; a list with no
// such mark names moved-aside files only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr char kJournalName[] = "journal";
inline constexpr char kDoneListName[] = "done";

struct UndoJournal {
  std::vector<std::string> replaced;            // moved aside: the nth is copy n
  std::vector<std::string> createdFiles;        // not there before the install
  std::vector<std::string> createdDirectories;  // not there before, each after its parent
};

// Creates `file` anew with `journal` in one write request, flushes it to the
// disk and closes it. False with the port's error in `*error` (0 for a
// short write) when any step fails; the file may then exist and hold part of
// the list.
bool writeUndoJournal(const std::string& file, const UndoJournal& journal, std::uint32_t* error);

// The lists in `file` into `*journal`; a last name without its NUL (a list
// cut short) is left out. False, with the port's error in `*error`, when it
// cannot be opened or read.
bool readUndoJournal(const std::string& file, UndoJournal* journal, std::uint32_t* error);

// The aside copy of the moved-aside file at `index` (from 0) of the undo
// folder `folder`: its file "index + 1" there.
std::string asideCopyPath(const std::string& folder, std::size_t index);

// Deletes a file, read-only or not (an aside copy keeps its attributes).
bool deleteAnyFile(const std::string& path);

}  // namespace platform
