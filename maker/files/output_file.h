// A file the maker's tools write through port::current(): created anew,
// written in order (a short write followed by the rest), with a rewrite of
// bytes already written for headers whose values come last. Every failure
// leaves *error as "<step> <path>: <the system's reason>"; the partly
// written file is the caller's to remove.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "port/port.h"

namespace maker {

class OutputFile {
 public:
  OutputFile(const char* path, std::string* error) : path_(path), error_(error) {}
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the file, replacing any there.
  bool create();

  bool write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }
  bool write(const char* bytes, std::size_t size);

  // Rewrites the bytes at `at` (before the end) and goes back to the end.
  bool rewrite(std::uint64_t at, const std::string& bytes);

  bool close();

 private:
  bool fail(const char* step);

  const char* path_;
  std::string* error_;
  port::FileHandle handle_ = port::kInvalidHandle;
};

}  // namespace maker
