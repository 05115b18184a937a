/*
 * Keeps the tree in which archives are extracted and finds what lands outside the destination. The
 * constructor moves the process into `cwd`, so that a file written to a relative path falls inside
 * the tree that strayPath() walks. Call strayPath() before clear(), which empties `cwd` and would
 * wipe out such a file.
 */
#include "fuzz/fuzz_scratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fuzzing {
namespace fs = std::filesystem;

namespace {

// Permissions are widened in a first pass, because a directory without owner write access refuses
// the removal of its children. Each directory is widened before the iterator steps into it. A
// missing directory sets `error`, and both loops are skipped.
void removeContents(const fs::path& directory) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code ignored;
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}

std::string windowsForm(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

}  // namespace

ScratchRoot::ScratchRoot() {
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "brisolan-fuzz-XXXXXX").string();
  if (error || mkdtemp(pattern.data()) == nullptr) {
    std::perror("fuzz scratch root");
    std::abort();
  }
  root_ = pattern;
  archive_ = root_ + "/archive.zip";
  destinationNative_ = root_ + "/out";
  destination_ = windowsForm(destinationNative_) + "\\";
  cwd_ = root_ + "/cwd";
  fs::create_directory(cwd_, error);
  if (error || chdir(cwd_.c_str()) != 0) {
    std::perror("fuzz scratch current directory");
    std::abort();
  }
}

ScratchRoot::~ScratchRoot() {
  std::error_code ignored;
  fs::current_path(fs::temp_directory_path(ignored), ignored);
  removeContents(root_);
  fs::remove(root_, ignored);
}

std::string ScratchRoot::strayPath() const {
  std::error_code error;
  for (fs::recursive_directory_iterator it(root_, error), end; !error && it != end;
       it.increment(error)) {
    const std::string path = it->path().string();
    if (path == archive_ || path == cwd_ || path == destinationNative_) continue;
    // The added slash keeps a sibling such as `/outside` from passing as part of `/out`.
    if (path.rfind(destinationNative_ + "/", 0) == 0) {
      it.disable_recursion_pending();
      continue;
    }
    return path;
  }
  return {};
}

void ScratchRoot::clear() const {
  removeContents(destinationNative_);
  removeContents(cwd_);
  std::error_code ignored;
  fs::remove(destinationNative_, ignored);
}

}  // namespace fuzzing
