// extractArchive inflating ahead on worker threads against the same run on
// the calling thread alone: the result, the report, the notifications and
// the tree (bytes, attributes, times) agree for entries of every kind, for
// damage in the middle, for stops, and for the hostile corpus; and the
// in-flight ring hands out its regions first in, first out.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/component_without_handler.h"
#include "support/hostile_corpus.h"
#include "support/tree_walk.h"
#include "support/zip_forge.h"
#include "unit/zip_component/extract_sandbox.h"
#include "zip_component/extract_operation.h"
#include "zip_component/in_flight_ring.h"
#include "zip_component/inflate_pipeline.h"

namespace {

using zip_component::ExtractReport;
using zip_component::ExtractThreads;

// Four workers within the smallest in-flight block: entries above it stream
// through the reader between the ones inflated ahead.
constexpr ExtractThreads kSerial{};
constexpr ExtractThreads kAhead{4, zip_component::kSmallestInFlight};

// What one run shows: its result and report, the percentages notified and
// the destination's tree with each file's attributes and times.
struct Run {
  std::int32_t result;
  ExtractReport report;
  std::vector<std::int32_t> percentages;
  std::map<std::string, std::string> tree;
};

// How a test's host answers: its handler, or a stop request after N events.
struct Stop {
  int falseAt = 0;           // the notification whose handler returns false (0: none)
  std::size_t requestAfter = 0;
};

Run extractWith(const std::string& archive, ExtractThreads threads, Stop stop = {}) {
  extracttest::Sandbox box;
  box.write("in.zip", archive);
  extracttest::RecordingComponentHost host;
  if (stop.falseAt != 0) {
    host.handler = [&](int number, std::int32_t) -> std::optional<bool> {
      return number != stop.falseAt;
    };
  }
  host.stopAfter = stop.requestAfter;
  Run run{};
  run.result = zip_component::extractArchive(host, testing_support::kSetupZipComponent,
                                             box.path("in.zip").c_str(),
                                             box.path("dest").c_str(), &run.report, threads);
  run.percentages = host.percentages;
  run.tree = testing_support::snapshotTree(box.nativePath("dest"));
  return run;
}

// The tree, with the time of the file whose extraction failed taken out: it
// is the time of the run, never stamped from the archive.
std::map<std::string, std::string> withoutFailedEntrysTime(const Run& run) {
  std::map<std::string, std::string> tree = run.tree;
  const auto failed = tree.find(run.report.entryName);
  if (run.report.failure == zip_component::ExtractFailure::kEntryNotExtracted &&
      failed != tree.end()) {
    std::string& snapshot = failed->second;
    const std::size_t time = snapshot.find("modified=");
    snapshot.erase(time, snapshot.find('\n', time) - time);
  }
  return tree;
}

void expectSameRun(const Run& serial, const Run& ahead) {
  EXPECT_EQ(ahead.result, serial.result);
  EXPECT_EQ(ahead.report.failure, serial.report.failure);
  EXPECT_EQ(ahead.report.entryIndex, serial.report.entryIndex);
  EXPECT_EQ(ahead.report.entryName, serial.report.entryName);
  EXPECT_EQ(ahead.report.readerResult, serial.report.readerResult);
  EXPECT_EQ(ahead.report.systemError, serial.report.systemError);
  EXPECT_EQ(ahead.percentages, serial.percentages);
  EXPECT_EQ(ahead.tree.size(), serial.tree.size());
  EXPECT_TRUE(withoutFailedEntrysTime(ahead) == withoutFailedEntrysTime(serial));
}

std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0x3F);  // compresses a little
  return bytes;
}

// Directories, stored and deflated files of many sizes, one deflated file
// above the in-flight limit among them, each with its own time.
zipforge::Archive mixedArchive() {
  zipforge::Archive zip;
  zip.addDirectory("a/");
  zip.addDirectory("a/b/");
  for (int number = 0; number < 30; ++number) {
    const std::size_t size =
        number == 12 ? 3 * 1024 * 1024 + 5 : static_cast<std::size_t>(number) * 37000 + 1;
    const std::string name = (number % 3 == 0 ? "a/b/" : "a/") + std::to_string(number) + ".bin";
    zipforge::Entry& entry = zip.add(name, randomBytes(size, static_cast<unsigned>(number)),
                                     number % 4 == 3 ? zipforge::kStored : zipforge::kDeflated);
    entry.dosDateTime = zipforge::dosDateTime(2021, 3, 4, 5, 6, number * 2);
    entry.externalAttributes = number % 5 == 0 ? 0x21 : 0x20;  // some read-only
  }
  return zip;
}

// Entry `index` of the mixed archive, deflated, damaged as `damage` says.
std::string damagedAt(std::size_t index, const std::function<void(zipforge::Entry&)>& damage) {
  zipforge::Archive zip = mixedArchive();
  damage(zip.entries[index]);
  return zip.build();
}

std::string damagedAt17(const std::function<void(zipforge::Entry&)>& damage) {
  return damagedAt(17, damage);
}

// Its data cut in the middle, which the reader finds only at its turn.
void cutInTheMiddle(zipforge::Entry& entry) {
  std::string data = zipforge::compressedDataOf(entry);
  for (std::size_t at = data.size() / 2; at < data.size() / 2 + 16; ++at) data[at] = '\xFF';
  entry.rawData = data;
}

struct SameRunCase {
  const char* label;
  std::function<std::string()> archive;
  Stop stop;
};

TEST(InflatePipelineTest, RunsAheadGiveTheSerialRun) {
  const SameRunCase cases[] = {
      {"every kind of entry", [] { return mixedArchive().build(); }, {}},
      {"deflated data damaged in the middle of an entry",
       [] { return damagedAt17(cutInTheMiddle); },
       {}},
      {"a CRC-32 both headers agree on but the data do not give",
       [] {
         return damagedAt17([](zipforge::Entry& entry) {
           entry.local.crc = 0x12345678;
           entry.central.crc = 0x12345678;
         });
       },
       {}},
      {"data that end before the entry's size",
       [] {
         return damagedAt17([](zipforge::Entry& entry) {
           entry.local.uncompressedSize = static_cast<std::uint32_t>(entry.data.size() + 70'000);
           entry.central.uncompressedSize = *entry.local.uncompressedSize;
         });
       },
       {}},
      {"a local header that disagrees with its central record",
       [] { return damagedAt17([](zipforge::Entry& entry) { entry.local.method = 0; }); }, {}},
      {"a handler that returns false at the ninth notification",
       [] { return mixedArchive().build(); }, {9, 0}},
      {"a stop request after the twentieth notification", [] { return mixedArchive().build(); },
       {0, 20}},
      // Entry 31 (the 30th file, of 1 MiB, deflated) is the largest the
      // in-flight block holds: it is inflated first, its check on another worker.
      {"the largest entry, inflated first, damaged", [] { return damagedAt(31, cutInTheMiddle); },
       {}},
      {"a stop before the largest entry's turn", [] { return mixedArchive().build(); }, {0, 25}},
  };
  for (const SameRunCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string archive = c.archive();
    expectSameRun(extractWith(archive, kSerial, c.stop), extractWith(archive, kAhead, c.stop));
  }
}

TEST(InflatePipelineTest, HostileArchivesGiveTheSerialRun) {
  for (const hostile::Case& c : hostile::corpus()) {
    SCOPED_TRACE(c.name);
    expectSameRun(extractWith(c.archive, kSerial), extractWith(c.archive, kAhead));
  }
}

TEST(InFlightRingTest, HandsOutRegionsFirstInFirstOutAndWrapsAround) {
  zip_component::InFlightRing ring;
  ASSERT_TRUE(ring.reserve(100, 100));
  std::uint8_t* const start = ring.take(40);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(ring.take(30), start + 40);
  EXPECT_EQ(ring.take(31), nullptr);       // 30 left at the end, none before the oldest
  EXPECT_EQ(ring.take(30), start + 70);    // exactly the rest
  ring.giveBackOldest(start + 40);         // [0, 40) free again
  EXPECT_EQ(ring.take(41), nullptr);
  EXPECT_EQ(ring.take(25), start);         // wraps to the beginning
  EXPECT_EQ(ring.take(16), nullptr);       // 15 left before the oldest, at 40
  EXPECT_EQ(ring.take(15), start + 25);
  ring.giveBackOldest(start + 70);
  ring.giveBackOldest(start);              // out: [0, 25) and [25, 40)
  EXPECT_EQ(ring.take(61), nullptr);       // 60 free after them, none before
  EXPECT_EQ(ring.take(60), start + 40);
  ring.giveBackOldest(start + 25);
  ring.giveBackOldest(start + 40);
  ring.giveBackOldest(nullptr);
  EXPECT_EQ(ring.take(100), start);        // all given back: the whole block
  EXPECT_EQ(ring.take(0), nullptr);
}

TEST(InFlightRingTest, SetsItsEndAsideAndTakesItBackInParts) {
  zip_component::InFlightRing ring;
  ASSERT_TRUE(ring.reserve(100, 100));
  std::uint8_t* const aside = ring.setAside(40);
  ASSERT_NE(aside, nullptr);
  EXPECT_EQ(ring.capacity(), 60u);
  EXPECT_EQ(ring.setAside(10), nullptr);  // one region aside at a time
  std::uint8_t* const start = ring.take(50);
  EXPECT_EQ(aside, start + 60);
  EXPECT_EQ(ring.take(11), nullptr);      // 10 left before the aside region
  ring.giveBackAside(25);                 // its first 25 bytes go back
  EXPECT_EQ(ring.capacity(), 85u);
  EXPECT_EQ(ring.take(35), start + 50);   // up to what stays aside
  EXPECT_EQ(ring.take(1), nullptr);
  ring.giveBackAside(15);
  EXPECT_EQ(ring.take(15), start + 85);   // the whole block again
  ring.giveBackOldest(start + 50);
  ring.giveBackOldest(start + 85);
  ring.giveBackOldest(nullptr);
  EXPECT_EQ(ring.take(100), start);
}

}  // namespace
