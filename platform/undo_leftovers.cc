// Putting back what an ended install left (see undo_leftovers.h).
//
// Sections: the check of the whole folder; putting back.
#include "platform/undo_leftovers.h"

#include <optional>
#include <set>
#include <vector>

#include "platform/undo_entry_rules.h"
#include "platform/undo_journal.h"
#include "port/links_on_path.h"
#include "port/port.h"
#include "port/undo_folder.h"
#include "port/windows_names.h"

namespace platform {
namespace {

InstallBegin failed(BeginFailure failure, const std::string& path, bool withError = true) {
  InstallBegin outcome;
  outcome.failure = failure;
  outcome.path = path;
  outcome.systemError = withError ? port::current().lastError() : 0;
  return outcome;
}

bool isLinkNow(const char* path) { return port::current().isLink(path); }

// ---- The check of the whole folder ---------------------------------------------------

// A journal or a done list found in the folder.
struct FoundList {
  std::string file;
  bool isDone = false;
  UndoJournal names;
};

// The journal and the done list, those there.
struct FoundLists {
  FoundList list[2];
  std::size_t count = 0;
  const FoundList* begin() const { return list; }
  const FoundList* end() const { return list + count; }
};

class FolderCheck {
 public:
  FolderCheck(const std::string& base, const std::string& folder) : base_(base), folder_(folder) {}

  // kNone when the folder and `lists` may be acted on.
  InstallBegin check(const FoundLists& lists) {
    for (const FoundList& list : lists) {
      for (const auto* part : {&list.names.replaced, &list.names.createdFiles,
                               &list.names.createdDirectories}) {
        for (const std::string& name : *part) {
          if (!isTrustedUndoName(base_, name) || !once(list, name)) return untrusted();
        }
      }
      for (std::size_t index = 0; index < list.names.replaced.size(); ++index) {
        const std::string copy = asideCopyPath(folder_, index);
        if (!os_.pathExists(copy.c_str())) continue;
        if (os_.isLink(copy.c_str())) return failed(BeginFailure::kLinkInTheWay, copy, false);
        if (os_.pathExists((copy + "\\").c_str())) return untrusted();  // a folder
      }
    }
    for (const FoundList& list : lists) {
      if (list.isDone) continue;  // only its aside copies are touched
      for (const auto* part : {&list.names.replaced, &list.names.createdFiles,
                               &list.names.createdDirectories}) {
        for (const std::string& name : *part) {
          if (std::optional<std::string> link =
                  port::firstLinkOnPath(base_ + name, base_.size(), isLinkNow)) {
            return failed(BeginFailure::kLinkInTheWay, *link, false);
          }
        }
      }
    }
    return {};
  }

  InstallBegin untrusted() const { return failed(BeginFailure::kUntrustedUndoFolder, folder_, false); }

 private:
  // False when the list names the same path twice, as Windows reads names.
  bool once(const FoundList& list, const std::string& name) {
    return seen_.insert(list.file + '\n' + port::windowsNameKey(name)).second;
  }

  const std::string& base_;
  const std::string& folder_;
  port::Port& os_ = port::current();
  std::set<std::string> seen_;
};

// The lists there, read, or the failure that stops the put-back.
std::optional<InstallBegin> readLists(const std::string& folder, FoundLists* lists,
                                      const FolderCheck& checker) {
  port::Port& os = port::current();
  for (const char* name : {kJournalName, kDoneListName}) {
    const std::string file = folder + "\\" + name;
    if (!os.pathExists(file.c_str())) continue;
    if (os.isLink(file.c_str())) return failed(BeginFailure::kLinkInTheWay, file, false);
    if (os.pathExists((file + "\\").c_str())) return checker.untrusted();  // a folder
    FoundList& found = lists->list[lists->count];
    std::uint32_t error = 0;
    if (!readUndoJournal(file, &found.names, &error)) {
      return failed(BeginFailure::kLeftoverNotCleared, file);
    }
    found.file = file;
    found.isDone = name == std::string(kDoneListName);
    ++lists->count;
  }
  return std::nullopt;
}

// ---- Putting back ------------------------------------------------------------------------

// Deletes the file at `path` when there is one; false when something else
// stands there or it cannot be deleted.
bool clearFile(const std::string& path) {
  port::Port& os = port::current();
  if (!os.pathExists(path.c_str())) return true;
  return !os.pathExists((path + "\\").c_str()) && deleteAnyFile(path);
}

InstallBegin putBackJournal(const std::string& base, const std::string& folder,
                            const UndoJournal& names) {
  port::Port& os = port::current();
  for (const std::string& name : names.createdFiles) {
    if (!clearFile(base + name)) return failed(BeginFailure::kLeftoverNotCleared, base + name);
  }
  for (std::size_t index = 0; index < names.replaced.size(); ++index) {
    const std::string copy = asideCopyPath(folder, index);
    if (!os.pathExists(copy.c_str())) continue;
    const std::string target = base + names.replaced[index];
    if (!clearFile(target) || !os.moveFile(copy.c_str(), target.c_str())) {
      return failed(BeginFailure::kLeftoverNotCleared, target);
    }
  }
  for (auto directory = names.createdDirectories.rbegin();
       directory != names.createdDirectories.rend(); ++directory) {
    const std::string path = base + *directory;
    if (os.pathExists(path.c_str()) && !os.removeDirectory(path.c_str())) {
      return failed(BeginFailure::kLeftoverNotCleared, path);
    }
  }
  return {};
}

}  // namespace

InstallBegin putBackLeftovers(const std::string& base) {
  port::Port& os = port::current();
  const std::string folder = base + port::kUndoFolderName;
  if (!os.pathExists(folder.c_str())) return {};
  if (std::optional<std::string> link =
          port::firstLinkOnPath(folder, port::rootLength(base), isLinkNow)) {
    return failed(BeginFailure::kLinkInTheWay, *link, false);
  }
  FolderCheck checker(base, folder);
  if (!os.pathExists((folder + "\\").c_str())) return checker.untrusted();  // a file
  FoundLists lists;
  if (std::optional<InstallBegin> stop = readLists(folder, &lists, checker)) return *stop;
  InstallBegin outcome = checker.check(lists);
  if (outcome.failure != BeginFailure::kNone) return outcome;

  for (const FoundList& list : lists) {
    if (list.isDone) {
      for (std::size_t index = 0; index < list.names.replaced.size(); ++index) {
        const std::string copy = asideCopyPath(folder, index);
        if (os.pathExists(copy.c_str()) && !deleteAnyFile(copy)) {
          return failed(BeginFailure::kLeftoverNotCleared, copy);
        }
      }
    } else {
      outcome = putBackJournal(base, folder, list.names);
      if (outcome.failure != BeginFailure::kNone) return outcome;
    }
    if (!os.deleteFile(list.file.c_str())) return failed(BeginFailure::kLeftoverNotCleared, list.file);
  }
  if (!os.removeDirectory(folder.c_str())) {
    return failed(BeginFailure::kLeftoverNotCleared, folder);
  }
  return {};
}

}  // namespace platform
