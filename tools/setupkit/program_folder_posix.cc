// setupkit's own folder on Linux: the target of /proc/self/exe, or where
// argv[0] points when /proc is not there (a bare chroot).
#include <filesystem>
#include <system_error>

#include "tools/setupkit/program_folder.h"

namespace setupkit {

std::string programFolder(const char* invokedAs) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path().string();
  const std::filesystem::path invoked(invokedAs == nullptr ? "" : invokedAs);
  return invoked.has_parent_path() ? invoked.parent_path().string() : std::string();
}

}  // namespace setupkit
