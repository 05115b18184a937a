// A fresh directory under the system's temporary directory for one test,
// removed with everything in it (read-only files included) when it goes.
#pragma once

#include <string>

namespace testing_support {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // False when the directory could not be made; path() is then empty.
  bool ok() const { return !path_.empty(); }

  // The directory's path, without a trailing separator, in the platform's
  // own form (ASCII: the temporary directory and a generated name).
  const std::string& path() const { return path_; }

  // `name` below the directory joined with the Windows separator '\', the
  // form the port takes on every platform.
  std::string child(const std::string& name) const;

  // `name` below the directory joined with the platform's own separator,
  // for checking results with the platform's calls.
  std::string nativeChild(const std::string& name) const;

  // Number of entries directly inside the directory.
  int entryCount() const;

 private:
  std::string path_;
};

}  // namespace testing_support
