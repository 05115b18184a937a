// Inflating ahead for the extract operation: while the operation writes,
// announces and checks entry after entry on its own thread, worker threads
// inflate the deflated file entries after it, whose data that thread reads
// ahead through the archive's handle (every file call stays on it). The
// operation takes an entry from here only when a worker inflated it whole
// to its size and CRC-32, the data the reader's stream gives too; any other
// entry (larger than the in-flight limit, stored, damaged, data that cannot
// be had) goes through archiveExtractEntry in its turn as before, so
// results, files and failure points are those of the serial extraction.
// What was inflated ahead of a failure or a stop is dropped, never written.
//
// Memory: one block of the in-flight limit, taken at the start, holds the
// compressed and the inflated bytes of the entries read ahead and not yet
// written, the one being written included (zip_component/in_flight_ring.h).
// When that much cannot be had, a half of it down to kSmallestInFlight
// does; below that there is no pipeline and the reader extracts every entry.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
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
  // archive, reading ahead from entry 0 within `inFlightLimit` bytes.
  InflatePipeline(unzip::ArchiveHandle* archive, std::uint32_t threads,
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
    unzip::AheadEntry input;         // its data follow the output in the ring
    std::uint8_t* output = nullptr;  // input.size bytes
    bool done = false;
    bool inflated = false;           // output holds the whole entry, found good
  };
  static constexpr int kWorkReady = 0;  // the monitor's signals
  static constexpr int kJobDone = 1;

  static void runWorker(void* pipeline);
  static std::uint8_t* claim(void* pipeline, std::uint32_t compressedSize, std::uint32_t size);
  void work();
  // Reads the next entry ahead: false when nothing more can be read now.
  bool readOneAhead();
  // With the lock held: waits until a worker is done with `job`.
  void awaitDone(Job& job);
  // With the lock held: drops the oldest job once its worker is done with it.
  void dropOldest();
  // Stops reading ahead and the workers.
  void shutDown();

  unzip::ArchiveHandle* archive_;
  InFlightRing ring_;
  unzip::AheadReader* reader_ = nullptr;  // none once reading ahead has ended
  std::vector<std::unique_ptr<port::WorkerThread>> workers_;

  port::Monitor monitor_;
  std::deque<Job> ahead_;        // read ahead, not yet written, in index order
  std::size_t handedOut_ = 0;    // of those, the first ones, given to workers
  bool stopping_ = false;
  // Wake-ups only where a thread waits: each one may cost a round trip to
  // the system (under Wine, to its server).
  std::uint32_t idleWorkers_ = 0;   // workers waiting for a job
  Job* awaited_ = nullptr;          // the job the operation's thread waits for
};

}  // namespace zip_component
