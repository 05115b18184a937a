// The archive builder's parallel part: worker threads take the entries in
// order, read and deflate each file piece by piece, and hand the deflated
// bytes to the one writer, which takes the entries in order too. Deflated
// bytes of entries the writer has not reached are held up to a window of
// memory (a thread that would go past it waits); the entry being written
// streams through, so a file of any size costs a few pieces of memory.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "maker/archive/archive_builder.h"

namespace maker {

// What an entry's deflate came to.
struct PackResult {
  bool failed = false;
  std::string error;       // why, when failed
  std::uint32_t crc = 0;   // of the content
  std::uint64_t size = 0;  // content bytes
};

// What the writer gets of an entry at a time.
struct PackedPiece {
  std::vector<std::string> bytes;  // the next deflated bytes, in order (maybe none)
  bool done = false;               // the entry's last piece: `result` is set
  PackResult result;
};

class PackQueue {
 public:
  // Starts `threads` workers over `items` (which must outlive the queue); a
  // thread the system will not start (memory or its thread limit exhausted)
  // leaves the work to the others, with the same bytes.
  PackQueue(const std::vector<ArchiveItem>& items, int level, unsigned threads,
            std::size_t memoryWindow);
  ~PackQueue();  // stops the workers and waits for them
  PackQueue(const PackQueue&) = delete;
  PackQueue& operator=(const PackQueue&) = delete;

  // False when not one worker thread could be started.
  bool started() const { return !workers_.empty(); }

  // Waits for more of entry `index` and takes it. The writer calls it for
  // each entry in order until a piece is done; a directory is done at once.
  PackedPiece next(std::size_t index);

 private:
  struct Slot {
    std::vector<std::string> pending;  // deflated, not yet taken
    bool done = false;
    PackResult result;
  };

  void work();
  PackResult pack(std::size_t index);
  // Hands deflated bytes of entry `index` on; false once the queue stops.
  bool deliver(std::size_t index, const char* bytes, std::size_t size);

  const std::vector<ArchiveItem>& items_;
  const int level_;
  const std::size_t memoryWindow_;
  const std::size_t entryWindow_;  // how far ahead of the writer workers take entries
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;  // the next entry a worker takes
  std::size_t head_ = 0;  // the entry the writer is at
  std::size_t held_ = 0;  // deflated bytes pending in all slots
  bool stopped_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace maker
