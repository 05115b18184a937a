// Inflating ahead for the extract operation: while the operation writes,
// announces and checks entry after entry on its own thread, worker threads
// read and inflate the deflated file entries after it (each through a file
// of its own: the operation's thread only hands out the regions they go
// to). The operation takes an entry from here only when it was inflated
// whole to its size and CRC-32 within zlib's rules, the data the reader's
// stream gives too; any other entry (larger than the in-flight limit,
// stored, damaged, data that cannot be had) goes through
// archiveExtractEntry in its turn as before, so results, files and failure
// points are those of the serial extraction. What was inflated ahead of a
// failure or a stop is dropped, never written.
//
// The largest entry is read and inflated first, its libdeflate inflate
// and its check of zlib's rules on two workers, so that it is not the last
// thing left to wait for; the others follow in archive order.
//
// Memory: one block of the in-flight limit, taken at the start, holds the
// compressed and the inflated bytes of the entries read ahead and not yet
// written, the one being written included (zip_component/in_flight_ring.h;
// the largest entry's region set aside at its end, its compressed part
// given back to the ring once inflated and checked). When that much cannot
// be had, a half of it down to kSmallestInFlight does; below that there is
// no pipeline and the reader extracts every entry. The list of the entries
// (unzip/extract_ahead.h) takes 68 bytes per entry beside it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "port/worker_thread.h"
#include "unzip/archive.h"
#include "unzip/extract_ahead.h"
#include "zip_component/in_flight_ring.h"

namespace zip_component {

inline constexpr std::uint32_t kSmallestInFlight = 4 * 1024 * 1024;

class InflatePipeline {
 public:
  // Starts `threads` workers (as many as the system gives) over an open
  // archive, the file at `archivePath`, reading ahead from entry 0 within
  // `inFlightLimit` bytes.
  InflatePipeline(unzip::ArchiveHandle* archive, const char* archivePath, std::uint32_t threads,
                  std::uint32_t inFlightLimit);
  ~InflatePipeline();  // stops the workers and drops what is held
  InflatePipeline(const InflatePipeline&) = delete;
  InflatePipeline& operator=(const InflatePipeline&) = delete;

  // Extracts file entry `index` to `path` as archiveExtractEntry with
  // KIND_FILE_NAME does, with the same result; indexes only rise from one
  // call to the next.
  unzip::ArchiveResult extractFile(std::int32_t index, const char* path);

 private:
  struct Job {
    const unzip::AheadEntry* entry = nullptr;
    std::uint8_t* output = nullptr;  // its inflated bytes
    std::uint8_t* input = nullptr;   // its compressed data
    bool started = false;            // a worker reads and inflates it
    bool checkApart = false;         // zlib's rules are checked by another worker
    std::uint32_t partsLeft = 1;     // the inflate, and the check when apart
    bool good = true;                // every part done so far found it good
    bool done() const { return partsLeft == 0; }
  };
  static constexpr int kWorkReady = 0;  // the monitor's signals
  static constexpr int kJobDone = 1;

  static void runWorker(void* pipeline);
  void work();
  // With the lock held: the next part for a worker, or false when none.
  bool nextPart(Job** job, bool* check);
  // Runs one part with the lock released, and notes its outcome.
  void runPart(Job& job, bool check, port::PositionedFile& file, unzip::WholeInflater& inflater);
  void partDone(Job& job, bool good);
  // Sets the largest entry aside to be inflated first, when the ring can
  // spare its room.
  void startLargest();
  // With the lock held: hands out regions to the entries after the ones
  // read ahead, while the ring has room (on a worker too, once the largest
  // entry's compressed data have gone back to the ring).
  void readAhead();
  // With the lock held: waits until `job` is done.
  void awaitDone(Job& job);
  // With the lock held: drops the oldest job once it is done.
  void dropOldest();
  void shutDown();

  unzip::ArchiveHandle* archive_;
  std::string archivePath_;
  InFlightRing ring_;
  unzip::AheadList list_;
  std::uint32_t listed_ = 0;  // the list's entries looked at for reading ahead
  std::vector<std::unique_ptr<port::WorkerThread>> workers_;

  port::Monitor monitor_;
  Job largest_;                  // entry == nullptr: none set aside
  std::deque<Job> ahead_;        // read ahead, not yet written, in index order
  std::size_t handedOut_ = 0;    // of those, the first ones, given to workers
  std::deque<Job*> checksReady_; // checks apart whose data are in place
  bool stopping_ = false;
  // Wake-ups only where a thread waits: each one may cost a round trip to
  // the system (under Wine, to its server).
  std::uint32_t idleWorkers_ = 0;   // workers waiting for a job
  Job* awaited_ = nullptr;          // the job the operation's thread waits for
};

}  // namespace zip_component
