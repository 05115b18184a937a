// The install plan (see install_plan.h).
#include "platform/install_plan.h"

#include <map>
#include <set>

#include "port/characters.h"
#include "port/links_on_path.h"
#include "port/port.h"
#include "port/undo_folder.h"
#include "unzip/archive.h"
#include "zip_component/target_paths.h"

namespace platform {
namespace {

// The first component of a converted entry name.
bool startsInUndoFolder(const std::string& name) {
  std::size_t at = 0;
  while (at < name.size() && port::singleByteAt(name.data(), at, name.size()) != '\\') {
    at += port::characterLength(name.data(), at, name.size());
  }
  return port::isUndoFolderName(name.data(), at);
}

class Planner {
 public:
  Planner(const std::string& base, InstallPlan& plan) : base_(base), plan_(plan) {}

  // Notes what the extraction would make for the converted name `name`.
  void add(const std::string& name, bool isDirectory) {
    const std::string path = base_ + name;
    bool parentThere = true;
    for (std::size_t at = base_.size(); at < path.size();) {
      const std::size_t length = port::characterLength(path.data(), at, path.size());
      if (length == 1 && path[at] == '\\') parentThere = directoryThere(path.substr(0, at), parentThere);
      at += length;
    }
    if (isDirectory) {
      if (!zip_component::endsWithSeparator(path)) directoryThere(path, parentThere);
      return;
    }
    if (addFile(name, parentThere)) plan_.productFiles.push_back(name);
  }

  // A file only the version installed before had, when it is there as a file.
  void addDropped(const std::string& name) {
    if (!seen_.insert(port::asciiFolded(name)).second) return;
    port::Port& os = port::current();
    const std::string path = base_ + name;
    if (port::firstLinkOnPath(path, base_.size(), [&](const char* at) { return os.isLink(at); })) return;
    if (os.pathExists(path.c_str()) && !os.pathExists((path + "\\").c_str())) {
      plan_.replaced.push_back(name);
    }
  }

  // The archive file, or a product file whose folder was there (or not);
  // false when the name was seen before.
  bool addFile(const std::string& name, bool parentThere) {
    if (!seen_.insert(port::asciiFolded(name)).second) return false;
    port::Port& os = port::current();
    const std::string path = base_ + name;
    if (!parentThere || !os.pathExists(path.c_str())) {
      plan_.created.push_back(name);
    } else if (!os.pathExists((path + "\\").c_str())) {
      plan_.replaced.push_back(name);
    }  // a directory where the file would go: the extraction fails there
    return true;
  }

 private:
  // Whether the directory at `path` is there, asking only when its parent is.
  bool directoryThere(const std::string& path, bool parentThere) {
    const auto [known, inserted] = directories_.emplace(port::asciiFolded(path), false);
    if (inserted) {
      known->second = parentThere && port::current().pathExists(path.c_str());
      if (!known->second) plan_.directories.push_back(path.substr(base_.size()));
      plan_.productDirectories.push_back(path.substr(base_.size()));
    }
    return known->second;
  }

  const std::string& base_;
  InstallPlan& plan_;
  std::set<std::string> seen_;                 // file paths, folded
  std::map<std::string, bool> directories_;    // folded path: there before
};

}  // namespace

InstallPlan planInstall(const std::string& destination, const std::string& archiveName,
                        const segment::ByteBlockView& archive, const InstallExtras& extras) {
  InstallPlan plan;
  std::string base = destination;
  zip_component::appendSeparator(&base);
  Planner planner(base, plan);
  planner.addFile(archiveName, true);
  unzip::ArchiveHandle* handle = unzip::archiveOpen(
      archive.bytes, static_cast<std::uint32_t>(archive.count), unzip::KIND_MEMORY);
  if (handle == nullptr) {
    for (const std::string& name : extras.written) planner.addFile(name, true);
    return plan;
  }
  zip_component::ExtractReport refusal;
  if (zip_component::archiveNamesRefusal(handle, refusal) != zip_component::ExtractFailure::kNone) {
    unzip::archiveClose(handle);
    InstallPlan refused;
    refused.refusedName = refusal.entryName;
    return refused;
  }
  port::Port& os = port::current();
  unzip::ArchiveEntry entry{};
  for (std::int32_t index = 0; unzip::archiveGetEntry(handle, index, &entry) == unzip::ARC_OK;
       ++index) {
    const std::string name = zip_component::convertEntryName(entry.name);
    if (zip_component::nameRefusal(name) != zip_component::ExtractFailure::kNone) break;
    if (startsInUndoFolder(name)) {
      plan.namesUndoFolder = true;
      break;
    }
    if (port::firstLinkOnPath(base + name, base.size(),
                              [&](const char* path) { return os.isLink(path); })) {
      break;
    }
    planner.add(name, (entry.attributes & port::kAttrDirectory) != 0);
  }
  unzip::archiveClose(handle);
  for (const std::string& name : extras.written) planner.addFile(name, true);
  for (const std::string& name : extras.dropped) planner.addDropped(name);
  return plan;
}

}  // namespace platform
