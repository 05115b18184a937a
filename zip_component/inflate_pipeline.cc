// The inflate pipeline: the operation's thread reads ahead and writes in
// order; the workers take the jobs first come, first served.
#include "zip_component/inflate_pipeline.h"

namespace zip_component {
namespace {

// Jobs kept waiting for a worker before the operation's thread, with room
// left, reads further ahead only while it has nothing else to do.
constexpr std::size_t kQueuedPerWorker = 2;

}  // namespace

InflatePipeline::InflatePipeline(unzip::ArchiveHandle* archive, std::uint32_t threads,
                                 std::uint32_t inFlightLimit)
    : archive_(archive) {
  if (!ring_.reserve(inFlightLimit, kSmallestInFlight)) return;
  for (std::uint32_t started = 0; started < threads; ++started) {
    auto worker = std::make_unique<port::WorkerThread>();
    if (!worker->start(&InflatePipeline::runWorker, this)) break;
    workers_.push_back(std::move(worker));
  }
  if (!workers_.empty()) reader_ = unzip::aheadOpen(archive_);
}

InflatePipeline::~InflatePipeline() { shutDown(); }

void InflatePipeline::runWorker(void* pipeline) {
  static_cast<InflatePipeline*>(pipeline)->work();
}

void InflatePipeline::work() {
  unzip::WholeInflater inflater;
  port::MonitorLock locked(monitor_);
  for (;;) {
    ++idleWorkers_;
    while (!stopping_ && handedOut_ == ahead_.size()) monitor_.wait(kWorkReady);
    --idleWorkers_;
    if (stopping_) return;
    Job& job = ahead_[handedOut_++];
    monitor_.unlock();
    const bool inflated = inflater.inflate(job.input, job.output);
    monitor_.lock();
    job.inflated = inflated;
    job.done = true;
    if (awaited_ == &job) monitor_.wakeOne(kJobDone);
  }
}

std::uint8_t* InflatePipeline::claim(void* pipeline, std::uint32_t compressedSize,
                                     std::uint32_t size) {
  std::uint8_t* region = static_cast<InflatePipeline*>(pipeline)->ring_.take(size + compressedSize);
  return region == nullptr ? nullptr : region + size;
}

bool InflatePipeline::readOneAhead() {
  if (reader_ == nullptr) return false;
  unzip::AheadEntry entry;
  switch (unzip::aheadNext(reader_, ring_.capacity(), &InflatePipeline::claim, this, &entry)) {
    case unzip::AheadStep::kRead: {
      port::MonitorLock locked(monitor_);
      Job& job = ahead_.emplace_back();
      job.input = entry;
      job.output = entry.data - entry.size;
      if (idleWorkers_ != 0) monitor_.wakeOne(kWorkReady);
      return true;
    }
    case unzip::AheadStep::kPassed:
      return true;
    case unzip::AheadStep::kNoRoom:
      return false;
    case unzip::AheadStep::kEnd:
      break;
  }
  unzip::aheadClose(reader_);
  reader_ = nullptr;
  return false;
}

void InflatePipeline::awaitDone(Job& job) {
  awaited_ = &job;
  while (!job.done) monitor_.wait(kJobDone);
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
  while (!ahead_.empty() && ahead_.front().input.index < index) dropOldest();
  for (;;) {
    const bool enoughQueued = ahead_.size() - handedOut_ >= kQueuedPerWorker * workers_.size();
    monitor_.unlock();
    const bool readMore = !enoughQueued && readOneAhead();
    monitor_.lock();
    if (!readMore) break;
  }
  Job* job = !ahead_.empty() && ahead_.front().input.index == index ? &ahead_.front() : nullptr;
  while (job != nullptr && !job->done) {
    monitor_.unlock();
    const bool readMore = readOneAhead();
    monitor_.lock();
    if (!readMore) awaitDone(*job);
  }
  const bool inflated = job != nullptr && job->inflated;
  monitor_.unlock();
  unzip::ArchiveResult result = unzip::ARC_OK;
  if (inflated) {
    result = unzip::archiveWriteEntry(archive_, index, path, job->output, job->input.size);
  } else {
    // Not inflated ahead, or not found good: the reader streams it.
    result = unzip::archiveExtractEntry(archive_, index, const_cast<char*>(path), 0,
                                        unzip::KIND_FILE_NAME);
  }
  if (job != nullptr) {
    port::MonitorLock locked(monitor_);
    dropOldest();
  }
  return result;
}

void InflatePipeline::shutDown() {
  if (reader_ != nullptr) {
    unzip::aheadClose(reader_);
    reader_ = nullptr;
  }
  {
    port::MonitorLock locked(monitor_);
    stopping_ = true;
    monitor_.wakeAll(kWorkReady);
  }
  for (auto& worker : workers_) worker->join();
  workers_.clear();
  ahead_.clear();
  handedOut_ = 0;
}

}  // namespace zip_component
