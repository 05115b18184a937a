// extractArchive: preparation (inputs, destination, first-bytes test, open,
// count), then the entry loop, with one exit that makes the final
// notification and one that stops quietly.
//
// Sections: the archive guard; preparation; the entry loop; notification.
#include "zip_component/extract_operation.h"

#include <cstddef>
#include <string>

#include "port/port.h"
#include "unzip/archive.h"
#include "zip_component/target_paths.h"
#include "unzip/little_endian.h"
#include "unzip/zip_layout.h"

namespace zip_component {
namespace {

using unzip::archiveClose;
using unzip::archiveExtractEntry;
using unzip::archiveGetEntry;
using unzip::archiveOpen;
using unzip::ArchiveEntry;
using unzip::ArchiveHandle;
using unzip::ARC_OK;
using unzip::KIND_FILE_NAME;
using unzip::le32At;
namespace zip = unzip::zip;

// ---- The archive guard -------------------------------------------------------------

// Closes the archive on every way out of the operation.
class OpenArchive {
 public:
  OpenArchive() = default;
  ~OpenArchive() {
    if (handle_ != nullptr) archiveClose(handle_);
  }
  OpenArchive(const OpenArchive&) = delete;
  OpenArchive& operator=(const OpenArchive&) = delete;

  bool open(const char* path) {
    handle_ = archiveOpen(path, 0, KIND_FILE_NAME);
    return handle_ != nullptr;
  }
  ArchiveHandle* get() const { return handle_; }

 private:
  ArchiveHandle* handle_ = nullptr;
};

// ---- Preparation -----------------------------------------------------------------

constexpr std::uint32_t kTestedBytes = 32;
constexpr std::size_t kTestedValueOffset = 24;

// Reads the file's first 32 bytes and tests them: a local header signature,
// and the signed little-endian value at offset 24 (the upper half of the
// uncompressed size and the name length of a local header) at least 1.
bool passesArchiveTest(const char* archivePath) {
  port::Port& system = port::current();
  const port::FileHandle file = system.openForRead(archivePath);
  if (file == port::kInvalidHandle) return false;
  std::uint8_t head[kTestedBytes];
  std::uint32_t filled = 0;
  while (filled < kTestedBytes) {
    std::uint32_t got = 0;
    if (!system.read(file, head + filled, kTestedBytes - filled, &got) || got == 0) break;
    filled += got;
  }
  system.close(file);
  if (filled < kTestedBytes) return false;
  if (le32At(head) != zip::kLocalHeaderSignature) return false;
  return static_cast<std::int32_t>(le32At(head + kTestedValueOffset)) >= 1;
}

// What preparation leaves for the entry loop.
struct Prepared {
  std::int32_t failure;    // the result when preparation failed, else kExtractDone
  std::int32_t entryCount; // the central directory's count (the global record)
};

Prepared prepare(ExtractJob& job, OpenArchive& archive, const char* archivePath,
                 const std::string& destination) {
  port::Port& system = port::current();
  if (!system.pathExists(archivePath)) return {kExtractRefused, 0};
  if (!system.pathExists(destination.c_str()) && !createDirectoryTree(destination)) {
    return {kExtractFailed, 0};
  }
  if (!passesArchiveTest(archivePath)) return {kExtractFailed, 0};
  if (!archive.open(archivePath)) return {kExtractFailed, 0};
  ArchiveEntry global{};
  if (archiveGetEntry(archive.get(), -1, &global) != ARC_OK) return {kExtractFailed, 0};
  ArchiveEntry entry{};
  while (archiveGetEntry(archive.get(), job.total, &entry) == ARC_OK) ++job.total;
  return {kExtractDone, global.index};
}

// ---- The entry loop --------------------------------------------------------------------

// The end of a run that made its final notification.
std::int32_t finish(ExtractJob& job, std::int32_t result) {
  job.current = job.total;
  job.progressSink(job.current, job.total, job);
  return result;
}

// Writes one entry below `base` (the destination ending with '\'): false
// when the name is refused or the directory or file cannot be made.
bool extractOne(ArchiveHandle* archive, std::int32_t index, const ArchiveEntry& entry,
                const std::string& base) {
  const std::string name = convertEntryName(entry.name);
  if (isRefusedName(name)) return false;
  std::string path = base + name;
  port::Port& system = port::current();
  if ((entry.attributes & port::kAttrDirectory) != 0) {
    return system.pathExists(path.c_str()) || createDirectoryTree(path);
  }
  // The reader creates the file with the entry's attributes, read-only for
  // archives made on DOS hosts; clearing them first lets an earlier
  // read-only copy be replaced, and again afterwards leaves the file writable.
  system.setAttributes(path.c_str(), port::kAttrNormal);
  if (archiveExtractEntry(archive, index, path.data(), 0, KIND_FILE_NAME) != ARC_OK) return false;
  system.setAttributes(path.c_str(), port::kAttrNormal);
  return true;
}

std::int32_t run(ExtractJob& job, const char* archivePath, const char* destination) {
  OpenArchive archive;
  std::string base = destination;
  const Prepared prepared = prepare(job, archive, archivePath, base);
  if (prepared.failure != kExtractDone) return finish(job, prepared.failure);
  appendSeparator(&base);
  for (std::int32_t index = 0;; ++index) {
    ArchiveEntry entry{};
    if (archiveGetEntry(archive.get(), index, &entry) != ARC_OK) {
      // Only the index past the last entry is the end; any other entry that
      // cannot be read is damage, and the entries after it are not reached.
      return finish(job, index == prepared.entryCount ? kExtractDone : kExtractFailed);
    }
    if (!extractOne(archive.get(), index, entry, base)) return finish(job, kExtractFailed);
    job.current = index;
    job.progressSink(job.current, job.total, job);
    if (job.stop != 0) return kExtractDone;
  }
}

bool isEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

}  // namespace

// ---- Notification ------------------------------------------------------------------

std::int32_t extractPercentage(std::int32_t current, std::int32_t total) {
  if (total <= 0) return 0;
  const double share = static_cast<double>(current) / static_cast<double>(total) * 100.0;
  return static_cast<std::int32_t>(share);
}

void notifyExtractProgress(std::int32_t current, std::int32_t total, ExtractJob& job) {
  if (!job.component.has_value()) return;
  const UnitInstance& unit = *job.component;
  if (!job.host->windowExists(unit.window)) return;
  const EventOutcome outcome =
      job.host->fireEvent(unit.reference, kExtractProgressEvent, extractPercentage(current, total));
  if (outcome.handlerRan && outcome.returnedValue && !outcome.value &&
      job.host->windowExists(unit.window)) {
    job.stop = 1;
  }
}

std::int32_t extractArchive(UnitHost& host, UnitReference component, const char* archivePath,
                            const char* destination) {
  ExtractJob job{};
  job.host = &host;
  UnitInstance instance{};
  if (host.resolveUnit(component, &instance)) job.component = instance;
  if (isEmpty(archivePath) || isEmpty(destination)) return kExtractRefused;
  job.progressSink = &notifyExtractProgress;
  return run(job, archivePath, destination);
}

}  // namespace zip_component
