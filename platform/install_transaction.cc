// The install transaction (see install_transaction.h).
//
// Sections: paths; begin; rollBack; commit.
#include "platform/install_transaction.h"

#include <optional>

#include "platform/undo_journal.h"
#include "platform/undo_leftovers.h"
#include "port/links_on_path.h"
#include "port/port.h"
#include "port/undo_folder.h"
#include "zip_component/target_paths.h"

namespace platform {
// ---- Paths ---------------------------------------------------------------------------

std::string InstallTransaction::undoFolder() const { return base_ + port::kUndoFolderName; }

std::string InstallTransaction::asideCopy(std::size_t index) const {
  return asideCopyPath(undoFolder(), index);
}

// Deletes the lists and removes the folder.
bool InstallTransaction::discardUndoFolder() {
  port::Port& os = port::current();
  for (const char* name : {kJournalName, kDoneListName}) {
    const std::string list = undoFolder() + "\\" + name;
    if (os.pathExists(list.c_str()) && !os.deleteFile(list.c_str())) return false;
  }
  return os.removeDirectory(undoFolder().c_str());
}

// ---- begin -----------------------------------------------------------------------------

InstallBegin InstallTransaction::begin(const std::string& destination,
                                       const std::string& archiveFile,
                                       const segment::ByteBlockView& archive,
                                       const InstallExtras& extras) {
  open_ = false;
  moved_ = 0;
  base_ = destination;
  zip_component::appendSeparator(&base_);
  plan_ = InstallPlan{};
  InstallBegin outcome = putBackLeftovers(base_);
  if (outcome.failure != BeginFailure::kNone) return outcome;
  const std::string archiveName =
      archiveFile.compare(0, base_.size(), base_) == 0 ? archiveFile.substr(base_.size()) : archiveFile;
  plan_ = planInstall(base_, archiveName, archive, extras);
  if (plan_.refusedName) {
    outcome.failure = BeginFailure::kProductNameRefused;
    outcome.path = *plan_.refusedName;
    plan_ = InstallPlan{};
    return outcome;
  }
  if (plan_.namesUndoFolder) {
    outcome.failure = BeginFailure::kProductNamesUndoFolder;
    outcome.path = undoFolder();
    plan_ = InstallPlan{};
    return outcome;
  }
  outcome = moveAside();
  if (outcome.failure == BeginFailure::kNone) open_ = true;
  return outcome;
}

// Makes the undo folder, writes the journal, then moves each replaced file
// aside; any failure undoes what was done.
InstallBegin InstallTransaction::moveAside() {
  InstallBegin outcome;
  port::Port& os = port::current();
  const std::string folder = undoFolder();
  if (!os.createDirectory(folder.c_str())) {
    outcome.failure = BeginFailure::kUndoFolderNotMade;
    outcome.path = folder;
    outcome.systemError = os.lastError();
    plan_ = InstallPlan{};  // nothing of it is there to remove
    return outcome;
  }
  const std::string journal = folder + "\\" + kJournalName;
  std::uint32_t error = 0;
  if (!writeUndoJournal(journal, {plan_.replaced, plan_.created, plan_.directories}, &error)) {
    outcome.failure = BeginFailure::kUndoFolderNotMade;
    outcome.path = journal;
    outcome.systemError = error != 0 ? error : port::kErrorDiskFull;  // a short write
  } else {
    for (; moved_ < plan_.replaced.size(); ++moved_) {
      const std::string original = base_ + plan_.replaced[moved_];
      if (!os.moveFile(original.c_str(), asideCopy(moved_).c_str())) {
        outcome.failure = BeginFailure::kNotMovedAside;
        outcome.path = original;
        outcome.systemError = os.lastError();
        break;
      }
    }
    if (outcome.failure == BeginFailure::kNone) return outcome;
  }
  plan_.created.clear();  // nothing was written yet: only the moves to undo
  plan_.directories.clear();
  outcome.notRestored = rollBack();
  return outcome;
}

// ---- rollBack -------------------------------------------------------------------------

std::vector<std::string> InstallTransaction::rollBack() {
  open_ = false;
  std::vector<std::string> notRestored;
  port::Port& os = port::current();
  const auto isLink = [&](const char* path) { return os.isLink(path); };
  // What is at a created path, or at a replaced one whose file is aside, is
  // this install's; a link there (or on the way) is somebody else's.
  std::vector<bool> cleared(moved_, true);
  const auto clear = [&](const std::string& name) {
    const std::string path = base_ + name;
    if (!os.pathExists(path.c_str())) return true;
    if (port::firstLinkOnPath(path, base_.size(), isLink) ||
        os.pathExists((path + "\\").c_str()) || !deleteAnyFile(path)) {
      notRestored.push_back(path);
      return false;
    }
    return true;
  };
  for (const std::string& name : plan_.created) clear(name);
  for (std::size_t index = 0; index < moved_; ++index) cleared[index] = clear(plan_.replaced[index]);
  bool allBack = true;
  for (std::size_t index = moved_; index-- > 0;) {
    const std::string original = base_ + plan_.replaced[index];
    if (!cleared[index]) {
      allBack = false;
    } else if (!os.moveFile(asideCopy(index).c_str(), original.c_str())) {
      notRestored.push_back(original);
      allBack = false;
    }
  }
  for (auto directory = plan_.directories.rbegin(); directory != plan_.directories.rend();
       ++directory) {
    const std::string path = base_ + *directory;
    if (!os.pathExists(path.c_str())) continue;
    if (port::firstLinkOnPath(path, base_.size(), isLink) || !os.removeDirectory(path.c_str())) {
      notRestored.push_back(path);
    }
  }
  // A copy that did not go back stays listed for the next install to put back.
  if (allBack && !discardUndoFolder()) notRestored.push_back(undoFolder());
  moved_ = 0;
  return notRestored;
}

// ---- commit ----------------------------------------------------------------------------

bool InstallTransaction::commit() {
  port::Port& os = port::current();
  const std::string journal = undoFolder() + "\\" + kJournalName;
  const std::string done = undoFolder() + "\\" + kDoneListName;
  // From here on a later install deletes the copies instead of putting them back.
  if (!os.moveFile(journal.c_str(), done.c_str()) && !os.deleteFile(journal.c_str())) return false;
  open_ = false;
  bool allGone = true;
  for (std::size_t index = 0; index < moved_; ++index) allGone &= deleteAnyFile(asideCopy(index));
  if (allGone) discardUndoFolder();
  moved_ = 0;
  return true;
}

}  // namespace platform
