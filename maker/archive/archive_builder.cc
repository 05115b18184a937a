// The archive builder (see archive_builder.h). Worker threads deflate the
// entries (pack_queue.h); the calling thread writes each entry's local
// header and deflated bytes out in order as they come. An entry still being
// deflated when the writer reaches it streams: its header goes out with
// zero totals and is written again, complete, once the entry is done.
#include "maker/archive/archive_builder.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "maker/archive/name_rules.h"
#include "maker/archive/pack_queue.h"
#include "maker/files/output_file.h"
#include "port/little_endian.h"
#include "port/port.h"
#include "unzip/zip_layout.h"

namespace maker {
namespace {

using namespace unzip::zip;

// The 32-bit casts of offsets and packed sizes further down rely on this bound: nothing is written
// past it, so those values still fit their header fields.
inline constexpr std::uint64_t kArchiveLimit = port::kMaxPosition;  // a byte block's count is signed
inline constexpr std::size_t kMaxEntries = 0xFFFF;           // no ZIP64

// What the headers record of an entry once it is deflated.
struct EntryTotals {
  std::uint32_t crc = 0;
  // While an entry streams this is a running count of the bytes written so far; it becomes final
  // together with the other two once the entry is done.
  std::uint64_t packedSize = 0;
  std::uint64_t size = 0;
};

// An item without a content source is a directory; a file of zero bytes has one and still counts
// as deflated. The length is 30 bytes plus the name, whatever the totals, so "Bin/" takes 34 both
// times. That lets writeEntry overwrite a provisional header in place without touching the data
// after it.
std::string localHeader(const ArchiveItem& item, const EntryTotals& packed) {
  const bool directory = !item.content;
  const std::uint32_t dos = dosDateTimeOf(item.times.modification);
  std::string out;
  port::appendLe32(&out, kLocalHeaderSignature);
  port::appendLe16(&out, directory ? kVersionNeededDirectory : kVersionNeededFile);
  port::appendLe16(&out, 0);  // flags: no encryption, no data descriptor, names not UTF-8
  port::appendLe16(&out, directory ? kMethodStored : kMethodDeflated);
  port::appendLe32(&out, dos);  // time, then date
  port::appendLe32(&out, packed.crc);
  port::appendLe32(&out, static_cast<std::uint32_t>(packed.packedSize));
  port::appendLe32(&out, static_cast<std::uint32_t>(packed.size));
  port::appendLe16(&out, static_cast<std::uint16_t>(item.name.size()));
  port::appendLe16(&out, 0);  // no local extra field
  out += item.name;
  return out;
}

// Appends to a buffer kept in memory, since the directory can only follow the last entry. The DOS
// field keeps time in two-second steps, so the full 64-bit times go into an NTFS extra block.
void appendCentralRecord(std::string& out, const ArchiveItem& item, const EntryTotals& packed,
                         std::uint32_t localOffset) {
  const bool directory = !item.content;
  port::appendLe32(&out, kCentralHeaderSignature);
  port::appendLe16(&out, kVersionMadeBy);
  port::appendLe16(&out, directory ? kVersionNeededDirectory : kVersionNeededFile);
  port::appendLe16(&out, 0);
  port::appendLe16(&out, directory ? kMethodStored : kMethodDeflated);
  port::appendLe32(&out, dosDateTimeOf(item.times.modification));
  port::appendLe32(&out, packed.crc);
  port::appendLe32(&out, static_cast<std::uint32_t>(packed.packedSize));
  port::appendLe32(&out, static_cast<std::uint32_t>(packed.size));
  port::appendLe16(&out, static_cast<std::uint16_t>(item.name.size()));
  // Has to equal what is appended after the name: 2 + 2 + 4 + 2 + 2 bytes and three 8-byte times,
  // 36 in all.
  port::appendLe16(&out, kCentralExtraSize);
  port::appendLe16(&out, 0);  // comment length
  port::appendLe16(&out, 0);  // disk number start
  port::appendLe16(&out, 0);  // internal attributes
  port::appendLe32(&out, directory ? kExternalDirectory : kExternalArchive);
  port::appendLe32(&out, localOffset);
  out += item.name;
  port::appendLe16(&out, kNtfsExtraId);
  port::appendLe16(&out, kNtfsExtraDataSize);
  port::appendLe32(&out, 0);  // reserved
  port::appendLe16(&out, kNtfsTimeTag);
  port::appendLe16(&out, kNtfsTimeTagSize);
  port::appendLe64(&out, item.times.modification);
  port::appendLe64(&out, item.times.access);
  port::appendLe64(&out, item.times.creation);
}

// The entry count appears twice, for this disk and for the whole archive, which are the same with
// a single disk. It fits 16 bits because buildArchive has already refused longer lists.
std::string endRecord(std::size_t entries, std::uint32_t directorySize,
                      std::uint32_t directoryOffset) {
  std::string out;
  port::appendLe32(&out, kEndRecordSignature);
  port::appendLe16(&out, 0);  // this disk
  port::appendLe16(&out, 0);  // the directory's disk
  port::appendLe16(&out, static_cast<std::uint16_t>(entries));
  port::appendLe16(&out, static_cast<std::uint16_t>(entries));
  port::appendLe32(&out, directorySize);
  port::appendLe32(&out, directoryOffset);
  port::appendLe16(&out, 0);  // no archive comment
  return out;
}

// `end` is the offset just past the bytes about to be written; ending exactly on the limit is
// allowed. *error is set only when the answer is true.
bool beyondLimit(std::uint64_t end, std::string* error) {
  if (end <= kArchiveLimit) return false;
  *error = "the archive would reach 2 GiB; a setup program carries less";
  return true;
}

// Writes entry `index` at *offset as its deflated pieces come; *totals gets
// what its headers record.
bool writeEntry(PackQueue& queue, std::size_t index, const ArchiveItem& item, OutputFile& file,
                std::uint64_t* offset, EntryTotals* totals, std::string* error) {
  // Kept because *offset moves on with each write, while the rewrite at the end needs the header's
  // own place.
  const std::uint64_t headerAt = *offset;
  bool headerWritten = false;
  bool provisional = false;  // the header went out before the totals were known
  for (;;) {
    PackedPiece piece = queue.next(index);
    if (piece.result.failed) {
      *error = "entry " + printableName(item.name) + ": " + piece.result.error;
      return false;
    }
    // Counted before anything is written, because an entry that is done on the first pass needs
    // its full packed size in the header that goes out ahead of its bytes.
    std::uint64_t packed = totals->packedSize;
    for (const std::string& bytes : piece.bytes) packed += bytes.size();
    if (piece.done) *totals = EntryTotals{piece.result.crc, packed, piece.result.size};
    if (!headerWritten) {
      // Complete when the entry is done; else with zero totals, rewritten below.
      const std::string header = localHeader(item, piece.done ? *totals : EntryTotals{});
      if (beyondLimit(*offset + header.size(), error) || !file.write(header)) return false;
      *offset += header.size();
      headerWritten = true;
      provisional = !piece.done;
    }
    for (const std::string& bytes : piece.bytes) {
      if (beyondLimit(*offset + bytes.size(), error) || !file.write(bytes)) return false;
      *offset += bytes.size();
    }
    // Carries the count into the next pass. With pieces of 100 and then 50 bytes, the first pass
    // leaves 100 here behind a zeroed header; the second makes it 150 and rewrites that header.
    totals->packedSize = packed;
    if (piece.done) return !provisional || file.rewrite(headerAt, localHeader(item, *totals));
  }
}

// Both limits come from 16-bit fields in the headers. Checked before the output file is created,
// so a refused list leaves nothing behind.
bool checkCountAndNameLengthsFitZip(const std::vector<ArchiveItem>& items, std::string* error) {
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

// The source owns its copy of the bytes, so it can be run more than once; it hands them over in a
// single call and returns the sink's answer.
ContentSource contentOf(std::string content) {
  return [content = std::move(content)](const ContentSink& sink, std::string*) {
    return sink(content.data(), content.size());
  };
}

// The sink here never refuses, so false comes from the source itself; *content may then hold the
// part delivered before the failure.
bool wholeContent(const ContentSource& source, std::string* content, std::string* error) {
  content->clear();
  return source(
      [content](const char* bytes, std::size_t size) {
        content->append(bytes, size);
        return true;
      },
      error);
}

// Times outside 1980 to 2107 are moved to the nearest end, and a time that cannot be converted
// becomes the start of 1980. For 2024-05-17 13:45:31 the date is 44, 5, 17 packed as 0x58B1 and
// the clock 13, 45, 15 as 0x6DAF, giving 0x58B16DAF; the odd second is lost.
std::uint32_t dosDateTimeOf(port::FileTime time) {
  port::UtcTime utc{};
  if (!port::fileTimeToUtcTime(time, &utc) || utc.year < 1980) {
    utc = port::UtcTime{1980, 1, 1, 0, 0, 0, 0};
  } else if (utc.year > 2107) {
    // The year has seven bits, and 2107 - 1980 = 127 is the most they hold.
    utc = port::UtcTime{2107, 12, 31, 23, 59, 58, 0};
  }
  const std::uint32_t date =
      static_cast<std::uint32_t>((utc.year - 1980) << 9 | utc.month << 5 | utc.day);
  const std::uint32_t clock =
      static_cast<std::uint32_t>(utc.hour << 11 | utc.minute << 5 | utc.second / 2);
  return date << 16 | clock;
}

bool buildArchive(const char* path, const std::vector<ArchiveItem>& items,
                  const BuildOptions& options, std::string* error) {
  if (!checkCountAndNameLengthsFitZip(items, error)) return false;
  OutputFile file(path, error);
  if (!file.create()) return false;

  unsigned threads = options.threads != 0 ? options.threads : std::thread::hardware_concurrency();
  // hardware_concurrency() may return 0 when the count is unknown; the lower bound turns that into
  // one worker.
  threads = std::clamp(threads, 1u, 64u);
  PackQueue queue(items, options.level, threads, options.memoryWindow);
  if (!queue.started()) {
    *error = "cannot start a thread to deflate on (memory or the system's thread limit "
             "exhausted)";
    return false;
  }

  std::string directory;
  std::uint64_t offset = 0;
  std::uint64_t bytesRead = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Taken before writeEntry advances `offset`: the central record must point at the entry's
    // local header, not at its end.
    const std::uint64_t headerAt = offset;
    EntryTotals totals;
    if (!writeEntry(queue, i, items[i], file, &offset, &totals, error)) return false;
    appendCentralRecord(directory, items[i], totals, static_cast<std::uint32_t>(headerAt));
    bytesRead += totals.size;
    if (options.progress) options.progress(BuildProgress{i + 1, items.size(), bytesRead});
  }
  // The entries were checked as they were written; this adds the directory and end record before
  // either goes out. `offset` is now the end of the last entry, which is where the directory
  // starts.
  if (offset + directory.size() + kEndRecordSize > kArchiveLimit) {
    *error = "the archive would reach 2 GiB; a setup program carries less";
    return false;
  }
  const std::string end = endRecord(items.size(), static_cast<std::uint32_t>(directory.size()),
                                    static_cast<std::uint32_t>(offset));
  // The end record comes last, as readers look for it at the end of the file. A failed close also
  // fails the build.
  return file.write(directory) && file.write(end) && file.close();
}

}  // namespace maker
