// Removing what an install record lists (see removal.h).
#include "platform/removal.h"

#include "platform/undo_journal.h"
#include "port/characters.h"
#include "port/links_on_path.h"
#include "port/port.h"

namespace platform {
namespace {

// The record's shortcut is only ever a shell link: a record changed to name
// another file outside the folder does not have it deleted.
bool isShortcutName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end) c = port::asciiLower(c);
  return end == ".lnk";
}

}  // namespace

std::vector<std::string> removeInstalled(const std::string& folder, const InstallRecord& record) {
  port::Port& os = port::current();
  const auto isLink = [&](const char* path) { return os.isLink(path); };
  std::vector<std::string> notRemoved;
  for (const std::string& name : record.files) {
    const std::string path = folder + name;
    if (!os.pathExists(path.c_str())) continue;
    if (port::firstLinkOnPath(path, folder.size(), isLink)) continue;  // not ours to follow
    if (os.pathExists((path + "\\").c_str())) continue;  // a directory now: somebody else's
    if (!deleteAnyFile(path)) notRemoved.push_back(path);
  }
  if (isShortcutName(record.shortcut) && os.pathExists(record.shortcut.c_str()) &&
      !os.isLink(record.shortcut.c_str()) && !deleteAnyFile(record.shortcut)) {
    notRemoved.push_back(record.shortcut);
  }
  for (auto directory = record.directories.rbegin(); directory != record.directories.rend();
       ++directory) {
    const std::string path = folder + *directory;
    if (port::firstLinkOnPath(path, folder.size(), isLink)) continue;
    os.removeDirectory(path.c_str());  // fails, and stays, while it holds anything
  }
  return notRemoved;
}

}  // namespace platform
