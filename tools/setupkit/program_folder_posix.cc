// setupkit's own folder on Linux: the target of /proc/self/exe.
#include <filesystem>
#include <system_error>

#include "tools/setupkit/program_folder.h"

namespace setupkit {

std::string programFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path().string();
}

}  // namespace setupkit
