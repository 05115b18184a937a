// This run's temporary files (see temporary_files.h): a fixed table a
// signal handler can walk, and the sweep of killed runs' leftovers.
#include "tools/setupkit/temporary_files.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "maker/text/text_path.h"

namespace setupkit {
namespace {

namespace fs = std::filesystem;

// Keeps the paths of this run's unfinished output files in a static table, so that interrupt and
// failure handlers can find them without allocating. temporaryFileFor sweeps the target's folder
// for files of ended processes, then claims a free slot. The path leaves the table through
// forgetTemporary after a rename, or through removeTemporary, which also deletes the file. A
// slot's path counts only while its atomic flag is set.
constexpr std::size_t kPathCapacity = 4096;

struct Slot {
  std::atomic<bool> held{false};
  char path[kPathCapacity];
};

Slot slots[kMaxTemporaryFiles];

// The process id in a leftover's name after "<target>.partial-" (`prefix`),
// or 0 when `name` is no such leftover.
unsigned long leftoverProcessId(const fs::path::string_type& name,
                                const fs::path::string_type& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  unsigned long id = 0;
  std::size_t at = prefix.size();
  // At most ten digits are read, and the number must end the name or meet a dot: after the prefix,
  // "123" and "123.x" give 123, while "12ab" and an eleven-digit number give 0.
  for (; at < name.size() && name[at] >= '0' && name[at] <= '9' && at - prefix.size() < 10; ++at) {
    id = id * 10 + static_cast<unsigned long>(name[at] - '0');
  }
  const bool ends = at == name.size() || name[at] == '.';
  return at > prefix.size() && ends ? id : 0;
}

void removeLeftovers(const std::string& target) {
  const fs::path targetPath = maker::pathOfText(target);
  if (targetPath.empty() || !targetPath.has_filename()) return;
  fs::path folder = targetPath.parent_path();
  if (folder.empty()) folder = ".";
  fs::path::string_type prefix = targetPath.filename().native();
  for (const char c : std::string_view(".partial-")) prefix.push_back(static_cast<fs::path::value_type>(c));
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const unsigned long id = leftoverProcessId(it->path().filename().native(), prefix);
    if (id == 0 || id == ownProcessId() || processRunning(id)) continue;
    std::error_code ignored;
    // The link test is needed because is_regular_file follows links and would accept a link to a
    // file.
    if (it->is_symlink(ignored) || !it->is_regular_file(ignored)) continue;
    fs::remove(it->path(), ignored);
  }
}

}  // namespace

std::string temporaryFileFor(const std::string& target, const char* suffix) {
  removeLeftovers(target);
  const std::string path = target + ".partial-" + std::to_string(ownProcessId()) + suffix;
  if (path.size() >= kPathCapacity) return {};
  for (Slot& slot : slots) {
    if (slot.held.load()) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    // Set only after the copy, so a handler running in between never reads a half-written path.
    slot.held.store(true);
    return path;
  }
  return {};
}

void forgetTemporary(const std::string& path) {
  for (Slot& slot : slots) {
    if (slot.held.load() && path == slot.path) slot.held.store(false);
  }
}

void removeTemporary(const std::string& path) {
  // Deleted before it is forgotten, so an interrupt in between still finds the path held.
  unlinkQuietly(path.c_str());
  forgetTemporary(path);
}

void removeAllTemporaries() {
  for (Slot& slot : slots) {
    if (slot.held.load()) unlinkQuietly(slot.path);
  }
}

}  // namespace setupkit
