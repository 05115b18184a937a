// File-system checks of the extraction tests, through std::filesystem so
// they do not go through the port under test.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "port/port.h"

namespace reader_test {

inline std::string fileContents(const std::string& nativePath) {
  std::ifstream in(nativePath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool isDirectory(const std::string& nativePath) {
  std::error_code error;
  return std::filesystem::is_directory(nativePath, error);
}

inline bool exists(const std::string& nativePath) {
  std::error_code error;
  return std::filesystem::exists(nativePath, error);
}

inline bool isWritable(const std::string& nativePath) {
  std::error_code error;
  const auto perms = std::filesystem::status(nativePath, error).permissions();
  return (perms & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
}

// The file's modification time as a port file time (100 ns since 1601).
inline port::FileTime modificationTimeOf(const std::string& nativePath) {
  using namespace std::chrono;
  std::error_code error;
  const auto written = std::filesystem::last_write_time(nativePath, error);
  const auto sinceUnix = duration_cast<seconds>(file_clock::to_sys(written).time_since_epoch());
  constexpr std::int64_t kUnixEpochAsFileTimeSeconds = 11644473600;
  return static_cast<port::FileTime>((sinceUnix.count() + kUnixEpochAsFileTimeSeconds) *
                                     10000000);
}

// Makes the current directory `path` for the guard's lifetime.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::string& path)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~ScopedCurrentDirectory() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
  }
  ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
  ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace reader_test
