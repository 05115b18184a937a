// The parallel deflate of the archive builder (see pack_queue.h). Each file
// is one raw deflate stream fed piece by piece with no flush: zlib's output
// does not depend on how its input is split, so the bytes are those of the
// whole file deflated in one call.
#include "maker/archive/pack_queue.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <system_error>

#include "port/port.h"

namespace maker {
namespace {

inline constexpr std::size_t kPiece = std::size_t{256} << 10;  // deflated bytes handed on at once
inline constexpr std::uint64_t kFileLimit = port::kMaxPosition;

// One file's deflate stream; its output goes out in kPiece pieces.
class EntryDeflater {
 public:
  using Deliver = std::function<bool(const char* bytes, std::size_t size)>;

  explicit EntryDeflater(Deliver deliver) : deliver_(std::move(deliver)), out_(kPiece, '\0') {}
  ~EntryDeflater() {
    if (started_) deflateEnd(&stream_);
  }

  bool start(int level, std::string* error) {
    started_ = deflateInit2(&stream_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    if (!started_) *error = "zlib cannot start deflate";
    return started_;
  }

  bool add(const char* bytes, std::size_t size, std::string* error) {
    size_ += size;
    if (size_ > kFileLimit) {
      *error = "the file is 2 GiB or larger";
      return false;
    }
    crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(bytes), size);
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
    stream_.avail_in = static_cast<uInt>(size);
    return run(Z_NO_FLUSH, error);
  }

  bool finish(std::string* error) {
    return run(Z_FINISH, error) && (filled_ == 0 || deliver_(out_.data(), filled_));
  }

  std::uint32_t crc() const { return static_cast<std::uint32_t>(crc_); }
  std::uint64_t size() const { return size_; }

 private:
  // Deflates the input given until it is all taken (or, finishing, until
  // the stream ends), handing each full piece of output on.
  bool run(int flush, std::string* error) {
    for (;;) {
      if (filled_ == kPiece) {
        if (!deliver_(out_.data(), filled_)) return false;
        filled_ = 0;
      }
      stream_.next_out = reinterpret_cast<Bytef*>(out_.data() + filled_);
      stream_.avail_out = static_cast<uInt>(kPiece - filled_);
      const int status = deflate(&stream_, flush);
      filled_ = kPiece - stream_.avail_out;
      if (status == Z_STREAM_END) return true;
      if (status != Z_OK && status != Z_BUF_ERROR) {
        *error = "zlib deflate failed";
        return false;
      }
      if (flush == Z_NO_FLUSH && stream_.avail_in == 0 && filled_ < kPiece) return true;
    }
  }

  Deliver deliver_;
  z_stream stream_{};
  bool started_ = false;
  std::string out_;
  std::size_t filled_ = 0;
  uLong crc_ = crc32(0, nullptr, 0);
  std::uint64_t size_ = 0;
};

}  // namespace

PackQueue::PackQueue(const std::vector<ArchiveItem>& items, int level, unsigned threads,
                     std::size_t memoryWindow)
    : items_(items),
      level_(level),
      memoryWindow_(memoryWindow),
      entryWindow_(std::size_t{threads} * 16),
      slots_(items.size()) {
  for (unsigned i = 0; i < threads; ++i) {
    try {
      workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      break;
    }
  }
}

PackQueue::~PackQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void PackQueue::work() {
  for (;;) {
    std::size_t index;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] {
        return stopped_ || next_ >= items_.size() || next_ < head_ + entryWindow_;
      });
      if (stopped_ || next_ >= items_.size()) return;
      index = next_++;
    }
    PackResult result;
    try {
      if (items_[index].content) result = pack(index);
    } catch (const std::bad_alloc&) {
      // A worker thread must not end by an exception: the entry fails.
      result = PackResult{true, "not enough memory to read and deflate it", 0, 0};
    }
    std::lock_guard<std::mutex> lock(mutex_);
    slots_[index].done = true;
    slots_[index].result = std::move(result);
    changed_.notify_all();
  }
}

PackResult PackQueue::pack(std::size_t index) {
  EntryDeflater deflater(
      [this, index](const char* bytes, std::size_t size) { return deliver(index, bytes, size); });
  PackResult result;
  std::string* error = &result.error;
  const ContentSink sink = [&](const char* bytes, std::size_t size) {
    return deflater.add(bytes, size, error);
  };
  result.failed = !deflater.start(level_, error) || !items_[index].content(sink, error) ||
                  !deflater.finish(error);
  result.crc = deflater.crc();
  result.size = deflater.size();
  return result;
}

bool PackQueue::deliver(std::size_t index, const char* bytes, std::size_t size) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The writer's own entry may always add a piece once it has taken the
  // last, so the window never stops the entry everything waits for.
  changed_.wait(lock, [&] {
    return stopped_ || held_ + size <= memoryWindow_ ||
           (index == head_ && slots_[index].pending.empty());
  });
  if (stopped_) return false;
  slots_[index].pending.emplace_back(bytes, size);
  held_ += size;
  changed_.notify_all();
  return true;
}

PackedPiece PackQueue::next(std::size_t index) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (head_ != index) {
    head_ = index;
    changed_.notify_all();
  }
  Slot& slot = slots_[index];
  changed_.wait(lock, [&] { return slot.done || !slot.pending.empty(); });
  PackedPiece piece;
  piece.bytes.swap(slot.pending);
  for (const std::string& bytes : piece.bytes) held_ -= bytes.size();
  if (slot.done) {
    piece.done = true;
    piece.result = std::move(slot.result);
  }
  changed_.notify_all();
  return piece;
}

}  // namespace maker
