// An install that can be undone, in three steps that the install drives:
// begin() before the archive file is written and unpacked, commit() once
// both have succeeded, rollBack() after any failure in between.
//
// begin() plans the install (install_plan.h), makes the undo folder inside
// the install directory (port/undo_folder.h), writes there the journal of
// every file that the install would replace - the archive file and each
// product file already there - and of every file and directory it would
// create, the archive file included (undo_journal.h), flushed to the disk,
// and only then moves each file to be replaced aside, unchanged, into the
// folder. rollBack() deletes the files and the directories the install
// created and moves every replaced file back, with its bytes, attributes
// and times. commit() turns the journal into the done list, then deletes the
// aside copies and the folder.
//
// A setup ended between begin and the end of commit or rollBack leaves the
// undo folder behind. The next setup puts it back when it starts, and the
// next begin() on the same install directory does so first too
// (undo_leftovers.h): the folder is checked whole, since anybody may have
// planted it, then the created files and directories are deleted and every
// aside copy goes back where the journal says (after a commit that was cut
// short the copies are deleted) and the folder is removed; only then does
// the install start.
//
// Every file call goes through port::current(); nothing is shown and no
// window is touched, so the steps may run on any one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "segment/byte_block.h"
#include "platform/install_plan.h"

namespace platform {

enum class BeginFailure {
  kNone,
  kLeftoverNotCleared,  // a killed install's undo folder cannot be put back (path)
  kLinkInTheWay,        // the undo folder, or a way a leftover goes back, is a link (path)
  kUndoFolderNotMade,   // the undo folder or its list cannot be written (path)
  kNotMovedAside,       // a file to be replaced cannot be moved (in use, path)
  kProductNamesUndoFolder,  // an entry of the product would land in the undo folder
  kUntrustedUndoFolder,     // the undo folder there is none this setup made (path): not used
  kProductNameRefused,      // an entry's name Windows cannot keep (path: the entry's name)
};

struct InstallBegin {
  BeginFailure failure = BeginFailure::kNone;
  std::string path;                      // the file or folder concerned
  std::uint32_t systemError = 0;         // the port's error, when one is known
  std::string reason;                    // its words, as the platform gives them
  std::vector<std::string> notRestored;  // what begin's own undo could not put back
};

class InstallTransaction {
 public:
  // Begins installing `archive` into `destination` (the install directory
  // followed by '\') with the archive file `archiveFile` (inside it). On a
  // failure nothing of the install directory is changed but what
  // notRestored names, and the transaction is not open.
  // With `extras` (install_plan.h), the files written after the unpacking
  // are undone as the product's are, and the dropped files are moved aside
  // with the replaced ones: the commit deletes them, a rollback puts them
  // back.
  InstallBegin begin(const std::string& destination, const std::string& archiveFile,
                     const segment::ByteBlockView& archive, const InstallExtras& extras = {});

  // The plan the open (or last) transaction follows.
  const InstallPlan& plan() const { return plan_; }

  // Undoes the open transaction: every file and directory that the plan
  // counted as created and that is there now is deleted (never through a
  // link), every replaced file is moved back, the undo folder goes. Returns
  // the paths that could not be put back (empty: the install directory is
  // as it was before begin); the undo folder then stays with what it still
  // holds, for the next begin to put back.
  std::vector<std::string> rollBack();

  // Keeps the install: false, with the transaction still open for
  // rollBack, when the list cannot be made the done list (or deleted).
  // Past that point the aside copies and the folder are deleted as far as
  // they can be; what stays is removed by the next begin.
  bool commit();

  bool isOpen() const { return open_; }

 private:
  std::string undoFolder() const;
  std::string asideCopy(std::size_t index) const;  // from 0
  bool discardUndoFolder();
  InstallBegin recoverLeftovers();
  InstallBegin moveAside();

  bool open_ = false;
  std::string base_;        // the destination, ending with '\'
  InstallPlan plan_;
  std::size_t moved_ = 0;   // replaced files moved aside so far
};

}  // namespace platform
