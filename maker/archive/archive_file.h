// An archive file read through port::current() in pieces, for the checker
// (archive_check.h) and for copying into a setup program, so neither holds
// the archive in memory.
#pragma once

#include <cstdint>
#include <string>

#include "maker/archive/archive_check.h"
#include "port/port.h"

namespace maker {

class ArchiveFile : public ArchiveBytes {
 public:
  ArchiveFile() = default;
  ~ArchiveFile() override;
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;

  // Opens the file at `path`. False, with *error naming the step, the path
  // and the system's reason, when it cannot be opened or its size found, or
  // is 2 GiB or larger.
  bool open(const std::string& path, std::string* error);

  std::uint64_t size() const override { return size_; }

  // False when the bytes cannot be read; error() then says why (the first
  // failure is kept).
  bool read(std::uint64_t at, std::size_t count, std::uint8_t* out) override;

  // Empty while every read succeeded.
  const std::string& error() const { return error_; }

 private:
  bool fail(std::string why);  // keeps the first reason; false

  std::string path_;
  port::FileHandle handle_ = port::kInvalidHandle;
  std::uint64_t size_ = 0;
  std::string error_;
};

}  // namespace maker
