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
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idleWorkers_;
    workReady_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    --idleWorkers_;
    if (stopping_) return;
    Job* job = queue_.front();
    queue_.pop_front();
    lock.unlock();
    const bool inflated = inflater.inflate(job->input, job->output);
    lock.lock();
    job->inflated = inflated;
    job->done = true;
    if (awaited_ == job) jobDone_.notify_one();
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
      auto job = std::make_unique<Job>();
      job->input = entry;
      job->output = entry.data - entry.size;
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(job.get());
      ahead_.push_back(std::move(job));
      if (idleWorkers_ != 0) workReady_.notify_one();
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

void InflatePipeline::dropOldest(std::unique_lock<std::mutex>& lock) {
  Job& oldest = *ahead_.front();
  awaitDone(oldest, lock);
  ahead_.pop_front();
  ring_.giveBackOldest();
}

unzip::ArchiveResult InflatePipeline::extractFile(std::int32_t index, const char* path) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Jobs of entries the operation passed by (none, as it writes every file
  // entry in turn) go.
  while (!ahead_.empty() && ahead_.front()->input.index < index) dropOldest(lock);
  for (;;) {
    const bool enoughQueued = queue_.size() >= kQueuedPerWorker * workers_.size();
    lock.unlock();
    const bool readMore = !enoughQueued && readOneAhead();
    lock.lock();
    if (!readMore) break;
  }
  Job* job = !ahead_.empty() && ahead_.front()->input.index == index ? ahead_.front().get()
                                                                     : nullptr;
  while (job != nullptr && !job->done) {
    lock.unlock();
    const bool readMore = readOneAhead();
    lock.lock();
    if (!readMore) awaitDone(*job, lock);
  }
  const bool inflated = job != nullptr && job->inflated;
  lock.unlock();
  unzip::ArchiveResult result = unzip::ARC_OK;
  if (inflated) {
    result = unzip::archiveWriteEntry(archive_, index, path, job->output, job->input.size);
  } else {
    // Not inflated ahead, or not found good: the reader streams it.
    result = unzip::archiveExtractEntry(archive_, index, const_cast<char*>(path), 0,
                                        unzip::KIND_FILE_NAME);
  }
  if (job != nullptr) {
    lock.lock();
    dropOldest(lock);
  }
  return result;
}

void InflatePipeline::awaitDone(Job& job, std::unique_lock<std::mutex>& lock) {
  awaited_ = &job;
  jobDone_.wait(lock, [&] { return job.done; });
  awaited_ = nullptr;
}

void InflatePipeline::shutDown() {
  if (reader_ != nullptr) {
    unzip::aheadClose(reader_);
    reader_ = nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  workReady_.notify_all();
  for (auto& worker : workers_) worker->join();
  workers_.clear();
  ahead_.clear();
  queue_.clear();
}

}  // namespace zip_component
