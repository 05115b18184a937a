// Putting back what an ended install left (see undo_leftovers.h).
#include "platform/undo_leftovers.h"

#include <optional>
#include <vector>

#include "platform/undo_journal.h"
#include "port/links_on_path.h"
#include "port/port.h"
#include "port/undo_folder.h"

namespace platform {
namespace {

// The system error is the port's last error at the moment of this call, so call it before any
// further port call.
InstallBegin failed(BeginFailure failure, const std::string& path) {
  InstallBegin outcome;
  outcome.failure = failure;
  outcome.path = path;
  outcome.systemError = port::current().lastError();
  return outcome;
}

}  // namespace

InstallBegin putBackLeftovers(const std::string& base) {
  port::Port& os = port::current();
  const std::string folder = base + port::kUndoFolderName;
  if (!os.pathExists(folder.c_str())) return {};
  // Tested before anything inside is read or deleted: through a link, the work below would happen
  // in some other directory.
  if (os.isLink(folder.c_str())) return failed(BeginFailure::kLinkInTheWay, folder);
  const std::string prefix = folder + "\\";
  const std::string journal = prefix + kJournalName;
  const std::string done = prefix + kDoneListName;
  for (const std::string& list : {journal, done}) {
    if (!os.pathExists(list.c_str())) continue;
    std::uint32_t error = 0;
    const std::optional<std::vector<std::string>> paths = readUndoList(list, &error);
    if (!paths) return failed(BeginFailure::kLeftoverNotCleared, list);
    for (std::size_t index = 0; index < paths->size(); ++index) {
      // Copies count from 1 and the list from 0: the path at index 2 belongs to copy "3".
      const std::string copy = prefix + std::to_string(index + 1);
      // A missing copy was never moved aside or was dealt with by an earlier try, so a run that
      // stopped halfway can be repeated.
      if (!os.pathExists(copy.c_str())) continue;
      if (list == done) {
        if (!deleteAnyFile(copy)) return failed(BeginFailure::kLeftoverNotCleared, copy);
        continue;
      }
      const std::string target = base + (*paths)[index];
      // The link test precedes the delete and the move, so that neither acts through a link on the
      // way to the target.
      if (std::optional<std::string> link = port::firstLinkOnPath(
              target, base.size(), [&](const char* path) { return os.isLink(path); })) {
        return failed(BeginFailure::kLinkInTheWay, *link);
      }
      // The target is deleted only once its copy is known to exist. If the run ends between this
      // and the move, the copy is still there for the next try.
      if (os.pathExists(target.c_str()) && !deleteAnyFile(target)) {
        return failed(BeginFailure::kLeftoverNotCleared, target);
      }
      if (!os.moveFile(copy.c_str(), target.c_str())) {
        return failed(BeginFailure::kLeftoverNotCleared, target);
      }
    }
    // The list outlives its copies: any failure above leaves it in place, and without it the
    // numbers could not be matched to paths.
    if (!os.deleteFile(list.c_str())) return failed(BeginFailure::kLeftoverNotCleared, list);
  }
  if (!os.removeDirectory(folder.c_str())) {
    return failed(BeginFailure::kLeftoverNotCleared, folder);
  }
  return {};
}

}  // namespace platform
