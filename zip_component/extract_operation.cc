// extractArchive: preparation (inputs, destination, first-bytes test, open,
// count), then the entry loop, with one exit that makes the final
// notification and one that stops quietly.
//
// Sections: the archive guard; preparation; the entry loop; notification.
#include "zip_component/extract_operation.h"

#include <cstddef>
#include <optional>
#include <string>

#include "port/links_on_path.h"
#include "port/little_endian.h"
#include "port/port.h"
#include "port/worker_thread.h"
#include "unzip/archive.h"
#include "unzip/zip_layout.h"
#include "zip_component/inflate_pipeline.h"
#include "zip_component/target_paths.h"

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
using port::le32At;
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
// kNone when the test passes.
ExtractFailure archiveTest(const char* archivePath, ExtractReport& report) {
  port::Port& system = port::current();
  const port::FileHandle file = system.openForRead(archivePath);
  if (file == port::kInvalidHandle) {
    report.systemError = system.lastError();
    return ExtractFailure::kArchiveUnreadable;
  }
  std::uint8_t head[kTestedBytes];
  std::uint32_t filled = 0;
  bool readFailed = false;
  while (filled < kTestedBytes) {
    std::uint32_t got = 0;
    if (!system.read(file, head + filled, kTestedBytes - filled, &got)) {
      readFailed = true;
      report.systemError = system.lastError();
    }
    if (readFailed || got == 0) break;
    filled += got;
  }
  system.close(file);
  if (readFailed) return ExtractFailure::kArchiveUnreadable;
  if (filled < kTestedBytes || le32At(head) != zip::kLocalHeaderSignature ||
      static_cast<std::int32_t>(le32At(head + kTestedValueOffset)) < 1) {
    return ExtractFailure::kNotAnArchive;
  }
  return ExtractFailure::kNone;
}

// The result of a failure, noted in the report.
std::int32_t failWith(ExtractReport& report, ExtractFailure failure, std::int32_t result) {
  report.failure = failure;
  return result;
}

// Preparation up to the open archive: kExtractDone with the central
// directory's entry count in *entryCount, or the result of its failure.
std::int32_t prepare(OpenArchive& archive, const char* archivePath, const std::string& destination,
                     ExtractReport& report, std::int32_t* entryCount) {
  port::Port& system = port::current();
  if (!system.pathExists(archivePath)) {
    return failWith(report, ExtractFailure::kNoArchive, kExtractRefused);
  }
  if (!system.pathExists(destination.c_str()) && !createDirectoryTree(destination, report)) {
    return kExtractFailed;
  }
  const ExtractFailure tested = archiveTest(archivePath, report);
  if (tested != ExtractFailure::kNone) return failWith(report, tested, kExtractFailed);
  ArchiveEntry global{};
  if (!archive.open(archivePath) || archiveGetEntry(archive.get(), -1, &global) != ARC_OK) {
    report.readerResult = unzip::archiveLastResult();
    return failWith(report, ExtractFailure::kArchiveNotOpened, kExtractFailed);
  }
  *entryCount = global.index;
  return kExtractDone;
}

// The rest of it, the entries' count and their names: kExtractDone, or
// kExtractFailed when names Windows cannot keep apart refuse the archive
// before anything is written.
std::int32_t vetEntries(ExtractJob& job, ArchiveHandle* archive, ExtractReport& report) {
  ArchiveEntry entry{};
  while (archiveGetEntry(archive, job.total, &entry) == ARC_OK) ++job.total;
  if (archiveNamesRefusal(archive, report) != ExtractFailure::kNone) return kExtractFailed;
  return kExtractDone;
}

// ---- The entry loop --------------------------------------------------------------------

// The end of a run that made its final notification.
std::int32_t finish(ExtractJob& job, std::int32_t result) {
  job.current = job.total;
  job.progressSink(job.current, job.total, job);
  return result;
}

// Writes one entry below `base` (the destination ending with '\'): false,
// with the report filled, when the name is refused, a folder on its way or
// its file is a link, or the directory or file cannot be made. File
// entries come from `pipeline` when there is one, else straight from the
// reader.
bool extractOne(ArchiveHandle* archive, std::int32_t index, const ArchiveEntry& entry,
                const std::string& base, InflatePipeline* pipeline, ExtractReport& report) {
  report.entryIndex = index;
  report.entryName = entry.name;
  const std::string name = convertEntryName(entry.name);
  report.failure = nameRefusal(name);
  if (report.failure != ExtractFailure::kNone) return false;
  std::string path = base + name;
  port::Port& system = port::current();
  // A link below the destination would take the entry elsewhere, and the
  // setup that unpacks runs elevated. The destination itself is the
  // caller's choice and is not asked about.
  if (std::optional<std::string> link = port::firstLinkOnPath(
          path, base.size(), [&](const char* p) { return system.isLink(p); })) {
    report.path = *link;
    report.failure = ExtractFailure::kLinkInTheWay;
    return false;
  }
  if ((entry.attributes & port::kAttrDirectory) != 0) {
    return system.pathExists(path.c_str()) || createDirectoryTree(path, report);
  }
  // The reader creates the file with the entry's attributes, read-only for
  // archives made on DOS hosts; clearing them first lets an earlier
  // read-only copy be replaced, and again afterwards leaves the file writable.
  system.setAttributes(path.c_str(), port::kAttrNormal);
  report.readerResult = pipeline != nullptr
                            ? pipeline->extractFile(index, path.c_str())
                            : archiveExtractEntry(archive, index, path.data(), 0, KIND_FILE_NAME);
  if (report.readerResult != ARC_OK) {
    report.failure = ExtractFailure::kEntryNotExtracted;
    return false;
  }
  system.setAttributes(path.c_str(), port::kAttrNormal);
  return true;
}

std::int32_t run(ExtractJob& job, const char* archivePath, const char* destination,
                 ExtractThreads threads, ExtractReport& report) {
  OpenArchive archive;
  std::string base = destination;
  std::int32_t entryCount = 0;
  const std::int32_t prepared = prepare(archive, archivePath, base, report, &entryCount);
  if (prepared != kExtractDone) return finish(job, prepared);
  // The workers start on the first entries while the names are vetted: they
  // only read, and what they inflate is dropped when the names refuse it.
  std::optional<InflatePipeline> pipeline;
  if (threads.threads > 1) {
    pipeline.emplace(archive.get(), archivePath, threads.threads, threads.inFlightLimit);
  }
  InflatePipeline* ahead = pipeline.has_value() ? &*pipeline : nullptr;
  const std::int32_t vetted = vetEntries(job, archive.get(), report);
  if (vetted != kExtractDone) return finish(job, vetted);
  appendSeparator(&base);
  for (std::int32_t index = 0;; ++index) {
    ArchiveEntry entry{};
    const unzip::ArchiveResult found = archiveGetEntry(archive.get(), index, &entry);
    if (found != ARC_OK) {
      // Only the index past the last entry is the end; any other entry that
      // cannot be read is damage, and the entries after it are not reached.
      if (index == entryCount) return finish(job, kExtractDone);
      report.entryIndex = index;
      report.entryName.clear();  // its record is what cannot be read
      report.readerResult = found;
      return finish(job, failWith(report, ExtractFailure::kEntryUnreadable, kExtractFailed));
    }
    if (!extractOne(archive.get(), index, entry, base, ahead, report)) {
      return finish(job, kExtractFailed);
    }
    job.current = index;
    job.progressSink(job.current, job.total, job);
    if (job.stop != 0 || job.host->stopRequested()) return kExtractDone;
  }
}

bool isEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

}  // namespace

// ---- Notification ------------------------------------------------------------------

ExtractThreads extractThreadsPerProcessor() {
  ExtractThreads threads;
  threads.threads = port::processorCount();
  return threads;
}

std::int32_t extractPercentage(std::int32_t current, std::int32_t total) {
  if (total <= 0) return 0;
  const double share = static_cast<double>(current) / static_cast<double>(total) * 100.0;
  return static_cast<std::int32_t>(share);
}

void notifyExtractProgress(std::int32_t current, std::int32_t total, ExtractJob& job) {
  if (!job.component.has_value()) return;
  const ComponentInstance& component = *job.component;
  if (!job.host->windowExists(component.window)) return;
  const EventOutcome outcome = job.host->fireEvent(component.reference, kExtractProgressEvent,
                                                   extractPercentage(current, total));
  if (outcome.handlerRan && outcome.returnedValue && !outcome.value &&
      job.host->windowExists(component.window)) {
    job.stop = 1;
  }
}

std::int32_t extractArchive(ComponentHost& host, ComponentReference component,
                            const char* archivePath, const char* destination,
                            ExtractReport* report, ExtractThreads threads) {
  ExtractReport unasked;
  ExtractReport& why = report != nullptr ? *report : unasked;
  why = ExtractReport{};
  ExtractJob job{};
  job.host = &host;
  job.component = host.resolveComponent(component);
  if (isEmpty(archivePath) || isEmpty(destination)) {
    return failWith(why, ExtractFailure::kEmptyInput, kExtractRefused);
  }
  job.progressSink = &notifyExtractProgress;
  const std::int32_t result = run(job, archivePath, destination, threads, why);
  if (result == kExtractDone) why = ExtractReport{};
  return result;
}

}  // namespace zip_component
