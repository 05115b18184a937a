// The archive builder (see archive_builder.h). Worker threads take entries in
// order, produce and deflate them into slots; the calling thread writes the
// slots out in order and frees them, so at most a few entries are held in
// memory at once.
#include "maker/archive_builder.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "maker/file_bytes.h"
#include "port/port.h"
#include "unzip/zip_layout.h"

namespace maker {
namespace {

using namespace unzip::zip;

// Low byte first, as ZIP stores its numbers, whatever the machine's own order: 0x1234 goes out as
// 34 12. The wider forms build on this one.
void append16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void append32(std::string& out, std::uint32_t value) {
  append16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  append16(out, static_cast<std::uint16_t>(value >> 16));
}

void append64(std::string& out, std::uint64_t value) {
  append32(out, static_cast<std::uint32_t>(value & 0xFFFFFFFF));
  append32(out, static_cast<std::uint32_t>(value >> 32));
}

inline constexpr std::uint64_t kArchiveLimit = port::kMaxPosition;  // a byte block's count is signed
inline constexpr std::size_t kMaxEntries = 0xFFFF;           // no ZIP64

// One entry's result on its way from a worker to the writer, which waits for `ready`. A
// directory's has only that set: no data, CRC 0, size 0.
struct Packed {
  bool ready = false;
  bool failed = false;
  std::string error;
  std::string data;  // deflated bytes
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
};

// Deflates the content in a single call. The window bits of -15 ask for raw deflate with a 32 KiB
// window and no zlib header or checksum, which is the form a ZIP entry holds. The content must fit
// zlib's uInt length; pack sees to that first.
bool deflateRaw(const std::string& content, int level, std::string* out, std::string* error) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    *error = "zlib cannot start deflate";
    return false;
  }
  // deflateBound gives the most the output can take, so one Z_FINISH call can reach the end of the
  // stream; the buffer is cut to the real length afterwards.
  out->resize(deflateBound(&stream, static_cast<uLong>(content.size())));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(out->data());
  stream.avail_out = static_cast<uInt>(out->size());
  const int status = deflate(&stream, Z_FINISH);
  out->resize(stream.total_out);
  // Done before the status is judged, so success and failure both free zlib's state.
  deflateEnd(&stream);
  if (status != Z_STREAM_END) {
    *error = "zlib deflate failed";
    return false;
  }
  return true;
}

void pack(const ArchiveItem& item, int level, Packed* packed) {
  std::string content;
  if (!item.content(&content, &packed->error)) {
    packed->failed = true;
    return;
  }
  packed->size = content.size();
  // Must come before the CRC and the deflate, which pass the length as a 32-bit uInt and would cut
  // a larger one short.
  if (packed->size > kArchiveLimit) {
    packed->failed = true;
    packed->error = "the file is 2 GiB or larger";
    return;
  }
  packed->crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
  if (!deflateRaw(content, level, &packed->data, &packed->error)) packed->failed = true;
}

// Hands entries to worker threads in order and their results to the writer
// in order, keeping workers at most `window` entries ahead of the writer.
class PackQueue {
 public:
  // Every entry gets its slot up front, so the vector never grows while threads use it. The items
  // are held by reference and must outlive the queue.
  PackQueue(const std::vector<ArchiveItem>& items, int level, std::size_t window)
      : items_(items), level_(level), window_(window), slots_(items.size()) {}

  // The loop each worker thread runs. An entry is claimed under the lock, packed without it so
  // that the threads work side by side, and stored under the lock again.
  void work() {
    for (;;) {
      std::size_t index;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // With a window of 6 and nothing taken yet, entries 0 to 5 may be claimed; entry 6 waits
        // until the writer has taken entry 0. This bounds the results held in memory. The entry
        // the writer waits for is always inside the window, so the two sides cannot block each
        // other.
        changed_.wait(lock, [&] {
          return stopped_ || next_ >= items_.size() || next_ < taken_ + window_;
        });
        if (stopped_ || next_ >= items_.size()) return;
        index = next_++;
      }
      Packed packed;
      try {
        // A directory has no content and keeps the default result.
        if (items_[index].content) pack(items_[index], level_, &packed);
      } catch (const std::bad_alloc&) {
        // A worker thread must not end by an exception: the entry fails.
        packed = Packed{};
        packed.failed = true;
        packed.error = "not enough memory to read and deflate it";
      }
      packed.ready = true;
      std::lock_guard<std::mutex> lock(mutex_);
      slots_[index] = std::move(packed);
      changed_.notify_all();
    }
  }

  // Waits for entry `index` and moves its result out.
  Packed take(std::size_t index) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return slots_[index].ready; });
    Packed packed = std::move(slots_[index]);
    // Clears `ready` along with the rest, so each index can be taken only once: a second take
    // would wait for good.
    slots_[index] = Packed{};
    // Moves the window on by one, which may let a waiting worker claim its next entry.
    taken_ = index + 1;
    changed_.notify_all();
    return packed;
  }

  // Wakes the workers waiting on the window and makes them return; one that is packing finishes
  // its entry first. Needed before the threads are joined, as after a failed entry nobody takes
  // results any more.
  void stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }

 private:
  const std::vector<ArchiveItem>& items_;
  const int level_;
  const std::size_t window_;
  std::vector<Packed> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;
  std::size_t taken_ = 0;
  bool stopped_ = false;
};

// Owns the handle of the archive being written. A step that fails puts its reason in *error and
// returns false. The destructor closes what close() did not, on the early returns, and reports
// nothing. Path and error are kept as pointers and must outlive the object.
class OutputFile {
 public:
  OutputFile(const char* path, std::string* error) : path_(path), error_(error) {}
  ~OutputFile() {
    if (handle_ != port::kInvalidHandle) port::current().close(handle_);
  }

  bool create() {
    handle_ = port::current().createForWrite(path_, port::kAttrNormal);
    return handle_ != port::kInvalidHandle || fail("cannot create");
  }

  bool write(const std::string& bytes) {
    std::size_t done = 0;
    // Pieces of at most 16 MiB keep the count within 32 bits; 40 MiB go out as 16, 16 and 8.
    while (done < bytes.size()) {
      const std::uint32_t piece =
          static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
      std::uint32_t written = 0;
      if (!port::current().write(handle_, bytes.data() + done, piece, &written)) {
        return fail("cannot write");
      }
      // A short write (a full disk on POSIX) is followed by another, which
      // fails with the system's reason.
      if (written == 0) {
        *error_ = std::string("cannot write ") + path_ + ": the system wrote nothing more";
        return false;
      }
      done += written;
    }
    return true;
  }

  bool close() {
    const bool closed = port::current().close(handle_);
    // Reset even when closing failed, so the destructor does not close the handle a second time.
    handle_ = port::kInvalidHandle;
    return closed || fail("cannot close");
  }

 private:
  bool fail(const char* step) {
    *error_ = portErrorText(step, path_);
    return false;
  }

  const char* path_;
  std::string* error_;
  port::FileHandle handle_ = port::kInvalidHandle;
};

// The entry is already packed when its header is made, so CRC and sizes stand here directly and no
// data descriptor has to follow the data.
std::string localHeader(const ArchiveItem& item, const Packed& packed) {
  const bool directory = !item.content;
  const std::uint32_t dos = dosDateTimeOf(item.times.modification);
  std::string out;
  append32(out, kLocalHeaderSignature);
  append16(out, directory ? kVersionNeededDirectory : kVersionNeededFile);
  append16(out, 0);  // flags: no encryption, no data descriptor, names not UTF-8
  append16(out, directory ? kMethodStored : kMethodDeflated);
  // The date is in the upper half of the value, so writing the low half first puts the time ahead
  // of it.
  append32(out, dos);  // time, then date
  append32(out, packed.crc);
  append32(out, static_cast<std::uint32_t>(packed.data.size()));
  append32(out, static_cast<std::uint32_t>(packed.size));
  append16(out, static_cast<std::uint16_t>(item.name.size()));
  append16(out, 0);  // no local extra field
  out += item.name;
  return out;
}

// Repeats the local header's fields, which must agree with it, and adds the offset where that
// header starts and the exact times.
void appendCentralRecord(std::string& out, const ArchiveItem& item, const Packed& packed,
                         std::uint32_t localOffset) {
  const bool directory = !item.content;
  append32(out, kCentralHeaderSignature);
  append16(out, kVersionMadeBy);
  append16(out, directory ? kVersionNeededDirectory : kVersionNeededFile);
  append16(out, 0);
  append16(out, directory ? kMethodStored : kMethodDeflated);
  append32(out, dosDateTimeOf(item.times.modification));
  append32(out, packed.crc);
  append32(out, static_cast<std::uint32_t>(packed.data.size()));
  append32(out, static_cast<std::uint32_t>(packed.size));
  append16(out, static_cast<std::uint16_t>(item.name.size()));
  append16(out, kCentralExtraSize);
  append16(out, 0);  // comment length
  append16(out, 0);  // disk number start
  append16(out, 0);  // internal attributes
  append32(out, directory ? kExternalDirectory : kExternalArchive);
  append32(out, localOffset);
  out += item.name;
  // The field's data is 4 reserved bytes, 2 of tag, 2 of tag size and three times of 8, 32 in all;
  // with id and size in front it takes 36. The size constants must match what is appended here.
  append16(out, kNtfsExtraId);
  append16(out, kNtfsExtraDataSize);
  append32(out, 0);  // reserved
  append16(out, kNtfsTimeTag);
  append16(out, kNtfsTimeTagSize);
  append64(out, item.times.modification);
  append64(out, item.times.access);
  append64(out, item.times.creation);
}

std::string endRecord(std::size_t entries, std::uint32_t directorySize,
                      std::uint32_t directoryOffset) {
  std::string out;
  append32(out, kEndRecordSignature);
  append16(out, 0);  // this disk
  append16(out, 0);  // the directory's disk
  // Written twice: the entries on this disk and in the whole archive, the same number for an
  // archive in one part.
  append16(out, static_cast<std::uint16_t>(entries));
  append16(out, static_cast<std::uint16_t>(entries));
  append32(out, directorySize);
  append32(out, directoryOffset);
  append16(out, 0);  // no archive comment
  return out;
}

// Runs before the output file is created, so a refused list touches no file. It also makes the
// later casts of the entry count and name lengths to 16 bits lossless.
bool checkNames(const std::vector<ArchiveItem>& items, std::string* error) {
  if (items.size() > kMaxEntries) {
    *error = std::to_string(items.size()) +
             " entries: an archive the setup can read holds at most 65,535 (no ZIP64)";
    return false;
  }
  for (const ArchiveItem& item : items) {
    if (item.name.empty() || item.name.size() > 0xFFFF) {
      *error = "an entry name is empty or longer than 65,535 bytes";
      return false;
    }
  }
  return true;
}

}  // namespace

std::uint32_t dosDateTimeOf(port::FileTime time) {
  port::UtcTime utc{};
  // The year has 7 bits counted from 1980, so it ends at 2107. Times outside that range, or that
  // cannot be converted, take the nearest end or the start of 1980.
  if (!port::fileTimeToUtcTime(time, &utc) || utc.year < 1980) {
    utc = port::UtcTime{1980, 1, 1, 0, 0, 0, 0};
  } else if (utc.year > 2107) {
    utc = port::UtcTime{2107, 12, 31, 23, 59, 58, 0};
  }
  // 2024-03-05 10:20:31 gives the date 44 << 9 | 3 << 5 | 5 = 0x5865 and the clock 10 << 11 | 20
  // << 5 | 15 = 0x528F, together 0x5865528F. Seconds are halved, so 31 reads back as 30.
  const std::uint32_t date =
      static_cast<std::uint32_t>((utc.year - 1980) << 9 | utc.month << 5 | utc.day);
  const std::uint32_t clock =
      static_cast<std::uint32_t>(utc.hour << 11 | utc.minute << 5 | utc.second / 2);
  return date << 16 | clock;
}

bool buildArchive(const char* path, const std::vector<ArchiveItem>& items,
                  const BuildOptions& options, std::string* error) {
  if (!checkNames(items, error)) return false;
  OutputFile file(path, error);
  if (!file.create()) return false;

  unsigned threads = options.threads != 0 ? options.threads : std::thread::hardware_concurrency();
  // hardware_concurrency may give 0 when the count is unknown; the clamp turns that into one
  // thread.
  threads = std::clamp(threads, 1u, 64u);
  PackQueue queue(items, options.level, threads + 2);
  std::vector<std::thread> workers;
  // A thread the system will not start (memory or its thread limit
  // exhausted) leaves the work to the others; the bytes are the same.
  for (unsigned i = 0; i < threads; ++i) {
    try {
      workers.emplace_back([&queue] { queue.work(); });
    } catch (const std::system_error&) {
      break;
    }
  }
  // Without a worker no slot would ever become ready, and the first take would wait for good.
  if (workers.empty()) {
    *error = "cannot start a thread to deflate on (memory or the system's thread limit "
             "exhausted)";
    return false;
  }

  // The central records are gathered here while the entries go out, and written after the last
  // one.
  std::string directory;
  std::uint64_t offset = 0;
  std::uint64_t bytesRead = 0;
  bool ok = true;
  for (std::size_t i = 0; i < items.size() && ok; ++i) {
    const Packed packed = queue.take(i);
    if (packed.failed) {
      *error = "entry " + items[i].name + ": " + packed.error;
      ok = false;
      break;
    }
    const std::string header = localHeader(items[i], packed);
    // Tested in 64 bits before anything of the entry is written, so the offsets and sizes cast to
    // 32 bits below keep their value.
    if (offset + header.size() + packed.data.size() > kArchiveLimit) {
      *error = "the archive would reach 2 GiB; a setup program carries less";
      ok = false;
      break;
    }
    // Takes the offset before it moves on. The first entry is at 0; with a 5-byte name and 100
    // deflated bytes it takes 30 + 5 + 100, so the second starts at 135.
    appendCentralRecord(directory, items[i], packed, static_cast<std::uint32_t>(offset));
    ok = file.write(header) && file.write(packed.data);
    offset += header.size() + packed.data.size();
    bytesRead += packed.size;
    if (ok && options.progress) options.progress(BuildProgress{i + 1, items.size(), bytesRead});
  }
  // Reached after success and failure alike: the threads use the queue and must be joined before
  // either is destroyed.
  queue.stop();
  for (std::thread& worker : workers) worker.join();
  if (!ok) return false;

  // The directory and the end record count towards the limit too, and their size is known only
  // now.
  if (offset + directory.size() + kEndRecordSize > kArchiveLimit) {
    *error = "the archive would reach 2 GiB; a setup program carries less";
    return false;
  }
  const std::string end = endRecord(items.size(), static_cast<std::uint32_t>(directory.size()),
                                    static_cast<std::uint32_t>(offset));
  // Closing is part of the result: an error the system reports only on close still fails the
  // build.
  return file.write(directory) && file.write(end) && file.close();
}

}  // namespace maker
