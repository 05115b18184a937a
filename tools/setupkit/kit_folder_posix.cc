// setupkit's own folder on Linux: the target of /proc/self/exe, or where
// argv[0] points when /proc is not there (a bare chroot).
#include <filesystem>
#include <system_error>

#include "tools/setupkit/kit_folder.h"

namespace setupkit {

namespace {

std::string withSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}

}  // namespace

std::string programFolder(const char* invokedAs) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return withSeparator(self.parent_path().string());
  const std::filesystem::path invoked(invokedAs == nullptr ? "" : invokedAs);
  return invoked.has_parent_path() ? withSeparator(invoked.parent_path().string()) : std::string();
}

}  // namespace setupkit
