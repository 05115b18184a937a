// The ZIP component's one operation: unpack every entry of a ZIP archive file
// into a destination directory, reporting the share of entries done through
// the component's extractProgress event after each entry, which lets a
// handler stop the run. The component has no properties.
//
// The operation validates its inputs, creates the destination and each
// directory entry's directory as trees, builds each entry's path from the
// destination and the name (every '/' becomes '\'), refuses names that would
// leave the destination and entries whose way below it already holds a link
// (a folder or the file itself is a junction or symbolic link: nothing is
// ever written through one), and extracts file entries through the reader with
// their attributes reset to normal before and after, so every extracted file
// ends writable. It dispatches no messages; a handler runs inside it, on the
// calling thread, between two entries. The archive is closed before it
// returns on every path; what was written before a failure or a stop stays.
#pragma once

#include <cstdint>
#include <optional>

#include "zip_component/component_host.h"
#include "zip_component/extract_failure.h"

namespace zip_component {

// Results of extractArchive.
inline constexpr std::int32_t kExtractDone = 1;      // every entry processed, or stopped
inline constexpr std::int32_t kExtractFailed = 0;    // a failure after the inputs were accepted
inline constexpr std::int32_t kExtractRefused = -1;  // absent or empty inputs, no archive file

struct ExtractJob;

// Receives current, total and the job after each entry and at the end.
using ProgressSink = void (*)(std::int32_t current, std::int32_t total, ExtractJob& job);

// The state of one extractArchive call.
struct ExtractJob {
  std::optional<ComponentInstance> component;  // none when the reference did not resolve
  std::int32_t stop;                           // 1 once a handler asked to stop
  ProgressSink progressSink;                   // notifyExtractProgress, once installed
  std::int32_t total;                          // entries counted before extraction (0 until then)
  std::int32_t current;                        // the entry just processed; total at the end
  ComponentHost* host;                         // where the component's event is fired
};

// How the entries are inflated. With one thread (the default) the calling
// thread extracts every entry through the reader's stream. With more, that
// many worker threads inflate the entries ahead (zip_component/inflate_pipeline.h)
// while the calling thread writes, announces and checks them in archive
// order, with the same results, notifications, files and failure points.
struct ExtractThreads {
  std::uint32_t threads = 1;
  // The compressed and inflated bytes read ahead and not yet written.
  std::uint32_t inFlightLimit = 64 * 1024 * 1024;
};

// One thread per processor this process may run on.
ExtractThreads extractThreadsPerProcessor();

// Extracts the archive at `archivePath` into `destination` (null counts as
// empty). Returns:
//   kExtractRefused  archivePath or destination empty (no notification), or
//                    nothing exists at archivePath (final notification only)
//   kExtractFailed   the destination tree cannot be created; the archive
//                    fails the first-bytes test (not a local header at
//                    offset 0, shorter than 32 bytes, bytes 24-27 below 1 as
//                    a signed value); archiveOpen gives no handle; a name
//                    of any entry refused by archiveNamesRefusal (before
//                    anything is written: target_paths.h); an entry
//                    other than the one past the last cannot be read (a
//                    damaged entry); a refused name; a link on the entry's
//                    way below the destination; a directory tree that
//                    cannot be created; any nonzero archiveExtractEntry
//                    (CRC-32 mismatch and short data included)
//   kExtractDone     every entry processed, or a handler asked to stop, or
//                    the host was asked to stop (host.stopRequested(), tested
//                    after each entry's notification)
// Every result but kExtractRefused for empty inputs and a stop ends with the
// final notification, current = total (100 when all went well).
// `report`, when given, learns why a run that did not give kExtractDone
// failed, and at which entry; after kExtractDone it holds kNone.
std::int32_t extractArchive(ComponentHost& host, ComponentReference component,
                            const char* archivePath, const char* destination,
                            ExtractReport* report = nullptr, ExtractThreads threads = {});

// The percentage a notification carries: current / total * 100 in double
// precision, truncated toward zero; 0 when total is 0.
std::int32_t extractPercentage(std::int32_t current, std::int32_t total);

// The progress sink extractArchive installs: fires extractProgress with the
// percentage when the component resolved and its window exists, and sets
// job.stop when a handler returned false and the window still exists.
void notifyExtractProgress(std::int32_t current, std::int32_t total, ExtractJob& job);

}  // namespace zip_component
