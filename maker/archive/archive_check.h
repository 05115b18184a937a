// Checks a product archive against every property the setup program and its
// reader rely on: the container (single disk, no ZIP64, no comment, no bytes
// before the first entry, local records back to back in central order, the
// central directory right before the end record), each entry's fields
// (directories stored and empty, files deflated with the right CRC-32, the
// versions, flags and MS-DOS attributes, the NTFS time block, no local extra
// field, local and central headers alike), the names (name_rules.h, unique
// ignoring case), the tree (every directory listed before its contents) and
// the program (Bin/Kelvoro.exe, or the product file's) present exactly once. The product's counts and sizes are
// free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "maker/archive/name_rules.h"

namespace maker {

// Where the checker reads an archive from. It reads the end record's
// search, the central directory and each local header into memory and the
// deflated data in pieces, so an archive on disk is checked in little memory.
class ArchiveBytes {
 public:
  virtual ~ArchiveBytes() = default;
  virtual std::uint64_t size() const = 0;
  // Reads the `count` bytes at `at` (within the size) into `out`. False
  // when they cannot be read; the checker takes them as zeros.
  virtual bool read(std::uint64_t at, std::size_t count, std::uint8_t* out) = 0;
};

// The program the setup starts when the product file names none.
inline constexpr char kDefaultProgramEntry[] = "Bin/Kelvoro.exe";

// What a product file asks of its archive: the program it names, and the
// longest entry name its install folder leaves room for below MAX_PATH.
struct ProductRules {
  std::string program = kDefaultProgramEntry;  // '/' separated, code page 936
  std::size_t longestName = kMaxNameLength;
  std::string programNamedAt;  // "FILE:LINE: program" where a product file names it; empty: the default
};

// One line per failed property, in a fixed order, naming the first entry it
// fails at ("entry 12 \"Bin/a.dll\": ...") and how many more there are; empty
// when every property holds.
std::vector<std::string> checkProductArchive(ArchiveBytes& archive, const ProductRules& rules = {});

// The same for an archive held in memory.
std::vector<std::string> checkProductArchive(const std::uint8_t* bytes, std::size_t size,
                                             const ProductRules& rules = {});

}  // namespace maker
