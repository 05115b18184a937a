// A corpus of hostile archives, forged field by field, each with the outcome
// the reader and the extract operation define for it: traversal in every
// spelling the Windows file system accepts, names at the length limits,
// duplicates, a bomb, overlapping entries, directories and counts that lie,
// truncation at every structural boundary, the encryption bit. The in-process
// tests and the setupkit runs (host, and setupkit.exe under Wine) share it.
//
// Every name that tries to leave the destination ends in kEscapeMarker, so a
// test can look for it wherever an escape would land.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hostile {

inline constexpr const char* kEscapeMarker = "hostile-escape.txt";

// The destination's tree after extraction: relative paths with '/'
// separators in the archive's code page 936 bytes, directories ending in
// '/' (mapped to ""), files mapped to their bytes, or to nullopt when only
// their presence is defined (a partial output).
using Tree = std::map<std::string, std::optional<std::string>>;

struct Case {
  std::string name;         // a label: what the archive tries
  std::string archive;      // the archive's bytes
  std::int32_t result;      // extractArchive's result: 1 or 0
  Tree tree;                // the destination afterwards, exactly
  bool opens;               // archiveOpen of the bytes gives a handle
  // archiveGetEntry's result for each index below the entry count (only
  // when the archive opens).
  std::vector<std::uint32_t> entryResults;
};

std::vector<Case> corpus();

}  // namespace hostile
