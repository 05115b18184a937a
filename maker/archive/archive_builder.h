// Writes a product archive: the entries in the order given, local records
// back to back from byte 0, then the central directory and the end record,
// with every structural property the setup program relies on (directories
// stored with zero sizes, files deflated, version made by 63, MS-DOS
// attributes, no local extra field, the NTFS time block in each central
// record, no comments, no ZIP64). Files are read and deflated piece by piece
// on several threads, at most a bounded amount of deflated data held in
// memory whatever the product's size; the output is the same whatever the
// thread count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "port/port.h"

namespace maker {

struct EntryTimes {
  port::FileTime modification;
  port::FileTime access;
  port::FileTime creation;
};

// Takes the next piece of a file entry's content. False when the build has
// stopped (another entry failed); the source then gives up.
using ContentSink = std::function<bool(const char* bytes, std::size_t size)>;

// Produces a file entry's content into `sink`, in pieces of any size, each
// once. False, with *error saying why, when it cannot (an unreadable file,
// for example) or the sink refused a piece.
using ContentSource = std::function<bool(const ContentSink& sink, std::string* error)>;

// A source giving `content`, for products made in memory.
ContentSource contentOf(std::string content);

// The whole content of a file entry, collected from its source.
bool wholeContent(const ContentSource& source, std::string* content, std::string* error);

struct ArchiveItem {
  std::string name;       // code page 936, '/' separators; a directory's ends in '/'
  EntryTimes times;       // the DOS time is the modification time's UTC value
  ContentSource content;  // file entries only; empty for a directory
};

struct BuildProgress {
  std::size_t entriesWritten;
  std::size_t entryCount;
  std::uint64_t bytesRead;  // uncompressed bytes of the entries written so far
};

struct BuildOptions {
  unsigned threads = 0;  // 0: one per hardware thread
  int level = 6;         // zlib compression level
  // The most deflated bytes held for entries the writer has not reached yet;
  // a thread that would go past it waits (the entry being written streams).
  std::size_t memoryWindow = std::size_t{64} << 20;
  std::function<void(const BuildProgress&)> progress;  // after each entry, if set
};

// Writes the archive to `path` through port::current(), replacing any file
// there. False, with *error naming the entry or the step, the path and the
// system's reason, when an entry's content cannot be had, a name is empty or
// too long, there are more than 65,535 entries, the archive would reach
// 2 GiB, or the file cannot be created or written. A failed build leaves a
// partial file behind; the caller removes it.
bool buildArchive(const char* path, const std::vector<ArchiveItem>& items,
                  const BuildOptions& options, std::string* error);

// The MS-DOS date (high 16 bits) and time (low 16 bits) of a file time's
// UTC calendar value, clamped to the DOS range 1980-2107.
std::uint32_t dosDateTimeOf(port::FileTime time);

}  // namespace maker
