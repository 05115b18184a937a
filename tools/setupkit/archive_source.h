// What `setupkit list` and `setupkit cat` share: the --source option, opening
// an archive through the reader with the kind it names, and printing result
// codes by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "port/port.h"
#include "unzip/archive.h"

namespace setupkit {

// The --source values: the file name, a handle the tool opens, or the
// whole file read into memory by the tool.
enum class SourceKind { kName, kHandle, kMemory };

// The words of list and cat: `--source KIND`, `--piece N` (cat only, N at
// least 1) and the positional words, in any order.
struct ArchiveArguments {
  SourceKind source = SourceKind::kName;
  std::uint32_t piece = 0;  // 0: no --piece
  std::vector<const char*> positional;
};

// False for an unknown option, a missing or bad option value, or --piece
// when `allowPiece` is false.
bool parseArchiveArguments(int argc, char** argv, bool allowPiece, ArchiveArguments* arguments);


// The code's name, or "0x" and upper-case hex for a value without one.
std::string resultText(unzip::ArchiveResult code);

// An archive opened for one command; closes it and what the tool opened.
class OpenedArchive {
 public:
  OpenedArchive() = default;
  ~OpenedArchive();
  OpenedArchive(const OpenedArchive&) = delete;
  OpenedArchive& operator=(const OpenedArchive&) = delete;

  // Opens `path` as `kind` says. False, with *code the reader's last result,
  // when it does not open; ARC_FILE_OPEN_FAILED when the tool itself cannot
  // open or read the file for the handle and memory kinds.
  bool open(const std::string& path, SourceKind kind, unzip::ArchiveResult* code);

  unzip::ArchiveHandle* handle() const { return handle_; }

 private:
  unzip::ArchiveHandle* handle_ = nullptr;
  port::FileHandle file_ = port::kInvalidHandle;  // the handle kind's own handle
  std::string bytes_;                              // the memory kind's block
};

}  // namespace setupkit
