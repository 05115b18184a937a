// The inflate pipeline: the operation's thread hands out regions and
// writes in order; the workers take the largest entry's parts first, then
// the jobs first come, first served.
#include "zip_component/inflate_pipeline.h"

#include "unzip/deflate_rules.h"

namespace zip_component {
namespace {

// Entries from this size on have zlib's rules checked on another worker
// while theirs inflates: for them the two take milliseconds each, which the
// writing thread would otherwise wait for.
constexpr std::uint32_t kCheckApartFrom = 1024 * 1024;

std::uint64_t costOf(const unzip::AheadEntry& entry) {
  return std::uint64_t{entry.record.compressedSize} + entry.record.uncompressedSize;
}

}  // namespace

InflatePipeline::InflatePipeline(unzip::ArchiveHandle* archive, const char* archivePath,
                                 std::uint32_t threads, std::uint32_t inFlightLimit)
    : archive_(archive), archivePath_(archivePath) {
  if (!ring_.reserve(inFlightLimit, kSmallestInFlight) || !list_.read(archive_)) return;
  startLargest();
  for (std::uint32_t started = 0; started < threads; ++started) {
    auto worker = std::make_unique<port::WorkerThread>();
    if (!worker->start(&InflatePipeline::runWorker, this)) break;
    workers_.push_back(std::move(worker));
  }
  if (workers_.empty()) largest_.entry = nullptr;
}

InflatePipeline::~InflatePipeline() { shutDown(); }

void InflatePipeline::startLargest() {
  const unzip::AheadEntry* largest = nullptr;
  std::uint64_t nextCost = 0;  // the largest cost among the others
  for (std::uint32_t position = 0; position < list_.size(); ++position) {
    const unzip::AheadEntry& entry = list_[position];
    if (costOf(entry) > ring_.capacity()) continue;
    if (largest == nullptr || entry.record.uncompressedSize > largest->record.uncompressedSize) {
      if (largest != nullptr && costOf(*largest) > nextCost) nextCost = costOf(*largest);
      largest = &entry;
    } else if (costOf(entry) > nextCost) {
      nextCost = costOf(entry);
    }
  }
  // Only when every other entry the ring could hold still fits beside it.
  if (largest == nullptr || costOf(*largest) + nextCost > ring_.capacity()) return;
  // Its compressed data first, next to the ring, which takes them back
  // once they are no longer needed.
  largest_.input = ring_.setAside(static_cast<std::uint32_t>(costOf(*largest)));
  if (largest_.input == nullptr) return;
  largest_.output = largest_.input + largest->record.compressedSize;
  largest_.entry = largest;
  largest_.checkApart = true;
  largest_.partsLeft = 2;
}

void InflatePipeline::runWorker(void* pipeline) {
  static_cast<InflatePipeline*>(pipeline)->work();
}

bool InflatePipeline::nextPart(Job** job, bool* check) {
  // The largest entry first; then the checks whose data are in place, the
  // largest's first, since a job waits for them; then the next job.
  *check = false;
  if (largest_.entry != nullptr && !largest_.started) {
    *job = &largest_;
  } else if (!checksReady_.empty()) {
    *job = checksReady_.front();
    checksReady_.pop_front();
    *check = true;
  } else if (handedOut_ < ahead_.size()) {
    *job = &ahead_[handedOut_++];
  } else {
    return false;
  }
  (*job)->started = true;
  return true;
}

void InflatePipeline::work() {
  port::PositionedFile file;
  file.open(archivePath_.c_str());  // when it cannot, every read fails: the entries stream
  unzip::WholeInflater inflater;
  port::MonitorLock locked(monitor_);
  for (;;) {
    Job* job = nullptr;
    bool check = false;
    ++idleWorkers_;
    while (!stopping_ && !nextPart(&job, &check)) monitor_.wait(kWorkReady);
    --idleWorkers_;
    if (stopping_) return;
    runPart(*job, check, file, inflater);
  }
}

void InflatePipeline::runPart(Job& job, bool check, port::PositionedFile& file,
                              unzip::WholeInflater& inflater) {
  const unzip::AheadEntry& entry = *job.entry;
  const std::uint32_t compressed = entry.record.compressedSize;
  std::uint8_t* input = job.input;
  monitor_.unlock();
  bool good = false;
  if (check) {
    good = unzip::deflateWithinZlibRules(input, compressed);
  } else {
    const bool read = unzip::aheadReadData(file, entry, input);
    if (job.checkApart) {
      port::MonitorLock locked(monitor_);
      if (read) {  // the check may start
        if (&job == &largest_) {
          checksReady_.push_front(&job);
        } else {
          checksReady_.push_back(&job);
        }
        if (idleWorkers_ != 0) monitor_.wakeOne(kWorkReady);
      } else {
        job.partsLeft = 1;  // nothing to check
      }
    }
    good = read && inflater.inflate(entry, input, job.output) &&
           (job.checkApart || unzip::deflateWithinZlibRules(input, compressed));
  }
  monitor_.lock();
  partDone(job, good);
}

void InflatePipeline::partDone(Job& job, bool good) {
  job.good = job.good && good;
  job.partsLeft -= 1;
  if (!job.done()) return;
  if (&job == &largest_) {
    ring_.giveBackAside(job.entry->record.compressedSize);
    readAhead();
  }
  if (awaited_ == &job) monitor_.wakeOne(kJobDone);
}

void InflatePipeline::readAhead() {
  bool added = false;
  while (listed_ < list_.size()) {
    const unzip::AheadEntry& entry = list_[listed_];
    if (&entry == largest_.entry || costOf(entry) > ring_.capacity()) {
      ++listed_;  // inflated first, or streamed in its turn
      continue;
    }
    std::uint8_t* region = ring_.take(static_cast<std::uint32_t>(costOf(entry)));
    if (region == nullptr) break;
    Job& job = ahead_.emplace_back();
    job.entry = &entry;
    job.output = region;
    job.input = region + entry.record.uncompressedSize;
    if (entry.record.uncompressedSize >= kCheckApartFrom) {
      job.checkApart = true;
      job.partsLeft = 2;
    }
    ++listed_;
    added = true;
  }
  if (added && idleWorkers_ != 0) monitor_.wakeAll(kWorkReady);
}

void InflatePipeline::awaitDone(Job& job) {
  awaited_ = &job;
  while (!job.done()) monitor_.wait(kJobDone);
  awaited_ = nullptr;
}

void InflatePipeline::dropOldest() {
  awaitDone(ahead_.front());
  ahead_.pop_front();
  --handedOut_;  // a job that is done was handed out
  ring_.giveBackOldest(ahead_.empty() ? nullptr : ahead_.front().output);
}

unzip::ArchiveResult InflatePipeline::extractFile(std::int32_t index, const char* path) {
  monitor_.lock();
  // Jobs of entries the operation passed by (none, as it writes every file
  // entry in turn) go.
  while (!ahead_.empty() && ahead_.front().entry->index < index) dropOldest();
  if (!workers_.empty()) readAhead();
  Job* job = nullptr;
  if (largest_.entry != nullptr && largest_.entry->index == index) {
    job = &largest_;
  } else if (!ahead_.empty() && ahead_.front().entry->index == index) {
    job = &ahead_.front();
  }
  if (job != nullptr) awaitDone(*job);
  const bool inflated = job != nullptr && job->good;
  monitor_.unlock();
  unzip::ArchiveResult result = unzip::ARC_OK;
  if (inflated) {
    result = unzip::archiveWriteEntry(archive_, index, path, job->output,
                                      job->entry->record.uncompressedSize);
  } else {
    // Not inflated ahead, or not found good: the reader streams it.
    result = unzip::archiveExtractEntry(archive_, index, const_cast<char*>(path), 0,
                                        unzip::KIND_FILE_NAME);
  }
  if (job == &largest_) {
    port::MonitorLock locked(monitor_);
    ring_.giveBackAside(largest_.entry->record.uncompressedSize);
    largest_.entry = nullptr;
  } else if (job != nullptr) {
    port::MonitorLock locked(monitor_);
    dropOldest();
  }
  return result;
}

void InflatePipeline::shutDown() {
  {
    port::MonitorLock locked(monitor_);
    stopping_ = true;
    monitor_.wakeAll(kWorkReady);
  }
  for (auto& worker : workers_) worker->join();
  workers_.clear();
  ahead_.clear();
  checksReady_.clear();
  handedOut_ = 0;
}

}  // namespace zip_component
