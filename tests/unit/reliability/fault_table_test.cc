// The fault table: every call of each kind the port serves fails in turn
// (the first, the second, ... up to as many as a clean run makes) during an
// extraction and during the archive write, through the port's fault wrapper
// over the real file system. Each run must end with a result its row
// allows, release every handle and stream buffer, and leave on disk only
// what the rows say: after success the whole tree, after a failure only
// files whose bytes are a prefix of what they should hold, and nothing
// outside the destination.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/write_file.h"
#include "port/fault_port.h"
#include "support/scratch_dir.h"
#include "support/tree_walk.h"
#include "support/zip_forge.h"
#include "tests/support/component_without_handler.h"
#include "zip_component/extract_operation.h"

namespace {

using port::CallKind;
using Tree = std::map<std::string, std::string>;

struct FaultRow {
  CallKind kind;
  const char* label;
  std::set<std::int32_t> results;  // what the run may end with
};

struct Tally {
  int injected = 0;  // runs with one injected failure
  int survived = 0;  // of them, the runs that met every check
};

std::string randomBytes(std::size_t size) {
  std::mt19937 generator(20130504);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

std::string text(std::size_t size) {
  std::string bytes;
  for (int line = 0; bytes.size() < size; ++line) bytes += "line " + std::to_string(line) + "\n";
  bytes.resize(size);
  return bytes;
}

// Several directories, deflated data over many 16 KiB pieces, stored data
// over several input buffers, a 'UT' block and a read-only DOS file.
struct Fixture {
  Tree tree;
  std::string archive;
  Fixture() {
    zipforge::Archive zip;
    zip.addDirectory("docs/");
    zip.add("docs/readme.txt", text(70000), zipforge::kDeflated);
    zip.addDirectory("bin/");
    zip.add("bin/tool.bin", randomBytes(40000));
    auto& small = zip.add("top.txt", "small", zipforge::kDeflated);
    small.localExtra = zipforge::utBlock(1, {1400000000});
    zip.add("locked.txt", "read-only at the source").externalAttributes = 0x21;
    for (const auto& entry : zip.entries) tree[entry.name] = entry.data;
    archive = zip.build();
  }
};

// What one extraction under `faults` did: its result and the destination.
std::int32_t extractWith(port::FaultPort& faults, const testing_support::ScratchDir& scratch) {
  port::ScopedPortOverride use(faults);
  testing_support::ComponentWithoutHandler host;
  return zip_component::extractArchive(host, testing_support::kSetupZipComponent,
                               scratch.child("archive.zip").c_str(),
                               scratch.child("dest\\").c_str());
}

// Checks the scratch root after a run; returns the failures found.
std::vector<std::string> checkDisk(const testing_support::ScratchDir& scratch, const Tree& want,
                                   bool complete) {
  std::vector<std::string> problems;
  Tree found;
  for (const auto& [path, bytes] : testing_support::walkTree(scratch.path())) {
    if (path == "archive.zip" || path == "dest/") continue;
    if (path.rfind("dest/", 0) != 0) {
      problems.push_back("created outside the destination: " + path);
    } else {
      found[path.substr(5)] = bytes;
    }
  }
  for (const auto& [path, bytes] : found) {
    const auto at = want.find(path);
    if (at == want.end()) {
      problems.push_back("unexpected: " + path);
    } else if (at->second.compare(0, bytes.size(), bytes) != 0 || bytes.size() > at->second.size()) {
      problems.push_back("bytes that are not a prefix of the entry's: " + path);
    } else if (complete && bytes.size() != at->second.size()) {
      problems.push_back("cut short although the run succeeded: " + path);
    }
  }
  if (complete && found.size() != want.size()) problems.push_back("entries missing after success");
  return problems;
}

// How many calls of `kind` a run without injected failures makes.
std::uint32_t cleanCalls(CallKind kind, const std::function<void(port::FaultPort&)>& run) {
  port::FaultPort counting(port::current());
  run(counting);
  return counting.calls(kind);
}

const FaultRow kExtractionRows[] = {
    {CallKind::kOpenForRead, "archive file cannot be opened", {0}},
    {CallKind::kRead, "read fails (counting may lose entries, extraction retries them)", {0, 1}},
    {CallKind::kSeek, "positioning fails", {0, 1}},
    {CallKind::kWrite, "write fails: a full disk", {0}},
    {CallKind::kClose, "close reports a failure (ignored, the handle is released)", {1}},
    {CallKind::kCreateDirectory, "directory creation fails", {0}},
    {CallKind::kCreateForWrite, "output file cannot be created", {0}},
    {CallKind::kAllocate, "no memory for a stream", {0}},
    {CallKind::kSetAttributes, "attribute reset fails (ignored)", {1}},
    {CallKind::kSetFileTimes, "time stamping fails (ignored)", {1}},
    {CallKind::kIsDiskFile, "disk-file test fails (no time stamps)", {1}},
    // The answer for a path that is not there yet, as most are on a first install.
    {CallKind::kIsLink, "link test fails (taken for no link)", {1}},
};

TEST(FaultTable, EveryFailingCallDuringAnExtractionEndsAsItsRowSays) {
  const Fixture fixture;
  Tally tally;
  for (const FaultRow& row : kExtractionRows) {
    auto prepare = [&](testing_support::ScratchDir& scratch) {
      ASSERT_TRUE(scratch.ok());
      ASSERT_TRUE(zipforge::writeFile(scratch.nativeChild("archive.zip"), fixture.archive));
    };
    const std::uint32_t total = cleanCalls(row.kind, [&](port::FaultPort& faults) {
      testing_support::ScratchDir scratch;
      prepare(scratch);
      EXPECT_EQ(extractWith(faults, scratch), zip_component::kExtractDone);
    });
    ASSERT_GT(total, 0u) << row.label << ": a clean run makes no such call";
    std::printf("  %-66s %3u calls\n", row.label, total);
    for (std::uint32_t nth = 1; nth <= total; ++nth) {
      testing_support::ScratchDir scratch;
      prepare(scratch);
      port::FaultPort faults(port::current());
      faults.failCall(row.kind, nth);
      const std::int32_t result = extractWith(faults, scratch);
      std::vector<std::string> problems = checkDisk(scratch, fixture.tree, result == 1);
      if (row.results.count(result) == 0) problems.push_back("result " + std::to_string(result));
      if (faults.openHandleCount() != 0) problems.push_back("a handle left open");
      if (faults.liveAllocations() != 0) problems.push_back("stream memory not released");
      ++tally.injected;
      if (problems.empty()) ++tally.survived;
      for (const auto& problem : problems) {
        ADD_FAILURE() << row.label << ", call " << nth << " of " << total << ": " << problem;
      }
    }
  }
  // Short writes, as a disk that fills up reports them: each one in turn.
  const std::uint32_t writes = cleanCalls(CallKind::kWrite, [&](port::FaultPort& faults) {
    testing_support::ScratchDir scratch;
    ASSERT_TRUE(zipforge::writeFile(scratch.nativeChild("archive.zip"), fixture.archive));
    extractWith(faults, scratch);
  });
  for (std::uint32_t nth = 1; nth <= writes; ++nth) {
    testing_support::ScratchDir scratch;
    ASSERT_TRUE(zipforge::writeFile(scratch.nativeChild("archive.zip"), fixture.archive));
    port::FaultPort faults(port::current());
    faults.shortenCall(CallKind::kWrite, nth, 1);
    const std::int32_t result = extractWith(faults, scratch);
    std::vector<std::string> problems = checkDisk(scratch, fixture.tree, false);
    if (result != zip_component::kExtractFailed) problems.push_back("result " + std::to_string(result));
    if (faults.openHandleCount() != 0) problems.push_back("a handle left open");
    ++tally.injected;
    if (problems.empty()) ++tally.survived;
    for (const auto& problem : problems) ADD_FAILURE() << "short write " << nth << ": " << problem;
  }
  std::printf("fault table, extraction: %d faults injected, %d survived\n", tally.injected,
              tally.survived);
}

// The archive write: two blocks, as the setup writes the carried archive.
std::vector<std::uint8_t> byteBlock(const std::string& bytes) {
  std::vector<std::uint8_t> block(8 + bytes.size());
  block[0] = 1;
  const auto size = static_cast<std::uint32_t>(bytes.size());
  for (int i = 0; i < 4; ++i) block[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
  std::copy(bytes.begin(), bytes.end(), block.begin() + 8);
  return block;
}

TEST(FaultTable, EveryFailingCallDuringTheArchiveWriteEndsAsItsRowSays) {
  const Fixture fixture;
  const auto block = byteBlock(fixture.archive);
  const std::uint8_t* blocks[] = {block.data()};
  struct Row {
    CallKind kind;
    platform::WriteStage stage;  // how far the write got
    bool fileExists;             // Setup.zip exists afterwards
  };
  const Row rows[] = {
      {CallKind::kCreateForWrite, platform::WriteStage::kNotCreated, false},
      {CallKind::kWrite, platform::WriteStage::kNotFinished, true},
      {CallKind::kClose, platform::WriteStage::kNotFinished, true},
  };
  int injected = 0;
  for (const Row& row : rows) {
    const std::uint32_t total = cleanCalls(row.kind, [&](port::FaultPort& faults) {
      testing_support::ScratchDir scratch;
      port::ScopedPortOverride use(faults);
      std::uint32_t error = 0;
      EXPECT_EQ(platform::writeToFileStaged(scratch.child("Setup.zip").c_str(), blocks, 1, &error),
                platform::WriteStage::kWritten);
    });
    ASSERT_GT(total, 0u);
    for (std::uint32_t nth = 1; nth <= total; ++nth) {
      testing_support::ScratchDir scratch;
      port::FaultPort faults(port::current());
      faults.failCall(row.kind, nth);
      std::uint32_t error = 0;
      platform::WriteStage stage;
      {
        port::ScopedPortOverride use(faults);
        stage = platform::writeToFileStaged(scratch.child("Setup.zip").c_str(), blocks, 1, &error);
      }
      ++injected;
      EXPECT_EQ(stage, row.stage) << "call " << nth;
      EXPECT_NE(error, 0u) << "the system's reason is kept";
      EXPECT_EQ(faults.openHandleCount(), 0u);
      const Tree disk = testing_support::walkTree(scratch.path());
      EXPECT_EQ(disk.count("Setup.zip"), row.fileExists ? 1u : 0u);
      if (row.fileExists) {
        const std::string& bytes = disk.at("Setup.zip");
        EXPECT_EQ(fixture.archive.compare(0, bytes.size(), bytes), 0) << "a prefix of the archive";
      }
      EXPECT_LE(disk.size(), 1u) << "nothing but the archive file";
    }
  }
  std::printf("fault table, archive write: %d faults injected\n", injected);
}

}  // namespace
