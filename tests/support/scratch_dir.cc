/*
 * Makes a randomly named directory on construction, keeps its path as the only state and deletes
 * the tree on destruction. An empty path marks a failed construction and turns the destructor into
 * a no-op.
 */
#include "support/scratch_dir.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace testing_support {
namespace fs = std::filesystem;

#ifdef _WIN32
constexpr char kNativeSeparator = '\\';
#else
constexpr char kNativeSeparator = '/';
#endif

ScratchDir::ScratchDir() {
  std::error_code error;
  const fs::path temp = fs::temp_directory_path(error);
  if (error) return;
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path candidate = temp / ("brisolan-test-" + std::to_string(random()));
    // create_directory gives false without an error when the directory already exists, so only one
    // made by this call is adopted and later deleted. Otherwise another number is tried, up to 16
    // times.
    if (fs::create_directory(candidate, error) && !error) {
      path_ = candidate.string();
      while (path_.size() > 1 && (path_.back() == '/' || path_.back() == '\\')) path_.pop_back();
      return;
    }
  }
}

ScratchDir::~ScratchDir() {
  if (path_.empty()) return;
  std::error_code error;
  // Read-only files cannot be deleted on Windows: make everything writable.
  for (fs::recursive_directory_iterator it(path_, error), end; !error && it != end;
       it.increment(error)) {
    // Kept apart from `error`, which ends the loop: one entry that refuses the change must not
    // stop the others.
    std::error_code ignored;
    fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, error);
}

std::string ScratchDir::child(const std::string& name) const { return path_ + '\\' + name; }

std::string ScratchDir::nativeChild(const std::string& name) const {
  return path_ + kNativeSeparator + name;
}

int ScratchDir::entryCount() const {
  std::error_code error;
  int count = 0;
  for (fs::directory_iterator it(path_, error), end; !error && it != end; it.increment(error)) {
    ++count;
  }
  return count;
}

}  // namespace testing_support
