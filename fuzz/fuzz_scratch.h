// The scratch tree of the extract fuzz target: one directory per process
// under the temporary directory, holding the archive file, the destination
// and the process's current directory, so that a file written anywhere but
// the destination shows up in one walk.
#pragma once

#include <string>

namespace fuzzing {

class ScratchRoot {
 public:
  // Makes the tree and moves the current directory into it; aborts when it
  // cannot.
  ScratchRoot();
  // Removes the tree (at the end of the fuzzing run).
  ~ScratchRoot();
  ScratchRoot(const ScratchRoot&) = delete;
  ScratchRoot& operator=(const ScratchRoot&) = delete;

  const std::string& archivePath() const { return archive_; }      // '/' form
  const std::string& destination() const { return destination_; }  // '\' form, ends in '\'

  // The first path below the root that is neither the archive file, the
  // current directory nor inside the destination; empty when there is none.
  std::string strayPath() const;

  // Removes everything inside the destination and the current directory
  // (read-only files and directories included).
  void clear() const;

 private:
  std::string root_, archive_, destination_, destinationNative_, cwd_;
};

}  // namespace fuzzing
