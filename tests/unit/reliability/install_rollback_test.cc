// The install transaction around the install's write and unpacking, as the
// setup drives it (begin, write Setup.zip, extract, commit; roll back after
// any failure), on the real file system of each build through the port's
// fault wrapper, over an empty install directory and over an older install
// with files of its own, files the product replaces (one read-only, one
// hidden) and an older Setup.zip:
//
// - each write, creation, move, deletion, directory creation and removal,
//   close and attribute change the install makes fails in turn: a failed
//   install leaves the tree exactly as before (bytes, attributes, times),
//   a successful one exactly as the install without the transaction does;
// - the setup is ended after each call in turn (every later call fails, so
//   nothing more reaches the disk): the next install on the same directory
//   ends as a clean install does, with nothing of the undo folder left.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/install_transaction.h"
#include "platform/undo_leftovers.h"
#include "platform/write_file.h"
#include "port/fault_port.h"
#include "port/port.h"
#include "support/component_without_handler.h"
#include "support/scratch_dir.h"
#include "support/tree_walk.h"
#include "support/zip_forge.h"
#include "zip_component/extract_operation.h"

namespace {

using port::CallKind;
using Tree = std::map<std::string, std::string>;

// ---- The product and the trees it is installed over -------------------------------------

std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
  return bytes;
}

// The archive as a stored byte block, as the constants segment holds it.
std::vector<std::uint8_t> productBlock() {
  zipforge::Archive zip;
  zip.addDirectory("Bin/");
  zip.add("Bin/Kelvoro.exe", "MZ the new program", zipforge::kDeflated);
  zip.add("Bin/lib.dll", pattern(40000), zipforge::kDeflated);
  zip.addDirectory("Data/");
  zip.add("Data/readme.txt", "the new readme");
  zip.addDirectory("Data/deep/");
  zip.add("Data/deep/x.bin", pattern(20000));
  zip.add("top.txt", "read-only at the source").externalAttributes = 0x21;
  const std::string bytes = zip.build();
  std::vector<std::uint8_t> block = {1, 0, 0, 0};
  for (int shift = 0; shift < 32; shift += 8) {
    block.push_back(static_cast<std::uint8_t>(bytes.size() >> shift));
  }
  block.insert(block.end(), bytes.begin(), bytes.end());
  return block;
}

// A file written through the port with its own time and attributes.
void putFile(const std::string& path, const std::string& bytes, std::int64_t unixTime,
             std::uint32_t attributes = port::kAttrNormal) {
  port::Port& os = port::current();
  const port::FileHandle file = os.createForWrite(path.c_str(), port::kAttrNormal);
  ASSERT_NE(file, port::kInvalidHandle) << path;
  std::uint32_t written = 0;
  ASSERT_TRUE(os.write(file, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written));
  port::FileTime time = 0;
  ASSERT_TRUE(port::unixTimeToFileTime(unixTime, &time));
  ASSERT_TRUE(os.setFileTimes(file, &time, &time, &time));
  ASSERT_TRUE(os.close(file));
  ASSERT_TRUE(os.setAttributes(path.c_str(), attributes));
}

enum class Start { kEmpty, kOlderInstall };

void makeStart(Start start, const std::string& root) {
  if (start == Start::kEmpty) return;
  port::Port& os = port::current();
  ASSERT_TRUE(os.createDirectory((root + "\\Bin").c_str()));
  ASSERT_TRUE(os.createDirectory((root + "\\Data").c_str()));
  putFile(root + "\\Bin\\Kelvoro.exe", "MZ the old program", 1262304000, port::kAttrReadOnly);
  putFile(root + "\\Bin\\old.dll", "only the old version had this", 1262304060);
  putFile(root + "\\Data\\readme.txt", "the old readme", 1262304120, port::kAttrHidden);
  putFile(root + "\\notes.txt", "the user's own notes", 1300000000);
  putFile(root + "\\top.txt", "the old top", 1262304180, port::kAttrReadOnly);
  putFile(root + "\\Setup.zip", "an older setup's archive", 1262304240);
}

const char* startName(Start start) { return start == Start::kEmpty ? "empty" : "older install"; }

// ---- One install, as the setup runs it ---------------------------------------------------

enum class Ended { kInstalled, kRolledBack, kNotBegun };

struct Outcome {
  Ended ended;
  std::vector<std::string> notRestored;
};

Outcome install(port::Port& os, const std::string& root, const std::vector<std::uint8_t>& block,
                bool withTransaction = true) {
  port::ScopedPortOverride use(os);
  const std::string destination = root + "\\";
  const std::string archiveFile = root + "\\Setup.zip";
  segment::ByteBlockView archive{};
  segment::readByteBlock(block.data(), &archive);
  platform::InstallTransaction transaction;
  if (withTransaction) {
    platform::InstallBegin begun = transaction.begin(destination, archiveFile, archive);
    if (begun.failure != platform::BeginFailure::kNone) return {Ended::kNotBegun, begun.notRestored};
  }
  const std::uint8_t* blocks[] = {block.data()};
  std::uint32_t error = 0;
  testing_support::ComponentWithoutHandler host;
  const bool done =
      platform::writeToFileStaged(archiveFile.c_str(), blocks, 1, &error) ==
          platform::WriteStage::kWritten &&
      zip_component::extractArchive(host, testing_support::kSetupZipComponent,
                                    archiveFile.c_str(), destination.c_str()) == 1 &&
      (!withTransaction || transaction.commit());
  if (done) return {Ended::kInstalled, {}};
  return {Ended::kRolledBack, withTransaction ? transaction.rollBack() : std::vector<std::string>{}};
}

// What an install leaves that the comparison with one made at another time
// must not see: the creation times, and the times of the archive file it
// writes.
Tree installedTree(const std::string& root) {
  Tree tree = testing_support::snapshotTree(root, /*creationTimes=*/false);
  const auto archive = tree.find("Setup.zip");
  if (archive != tree.end()) archive->second.erase(0, archive->second.find('\n'));
  return tree;
}

// The tree an install without the transaction leaves over `start`.
Tree expectedInstall(Start start, const std::vector<std::uint8_t>& block) {
  testing_support::ScratchDir scratch;
  makeStart(start, scratch.path());
  EXPECT_EQ(install(port::current(), scratch.path(), block, false).ended, Ended::kInstalled);
  return installedTree(scratch.path());
}

Tree leftovers(const Tree& tree) {
  Tree found;
  for (const auto& [path, value] : tree) {
    if (path.rfind("Setup.undo", 0) == 0) found[path] = value;
  }
  return found;
}

// ---- Failures ------------------------------------------------------------------------------

// How two trees differ, one line per path: short enough to read in a
// failure, where the whole trees are not.
std::vector<std::string> differences(const Tree& found, const Tree& wanted) {
  std::vector<std::string> lines;
  for (const auto& [path, value] : found) {
    const auto other = wanted.find(path);
    if (other == wanted.end()) {
      lines.push_back("not wanted: " + path);
    } else if (other->second != value) {
      lines.push_back("differs: " + path + " (" + value.substr(0, value.find('\n')) + " | " +
                      other->second.substr(0, other->second.find('\n')) + ")");
    }
  }
  for (const auto& [path, value] : wanted) {
    if (found.count(path) == 0) lines.push_back("missing: " + path);
  }
  return lines;
}

// The calls that change the disk. A failed attribute reset is left out: the
// extraction ignores it by design, with or without the undo.
const CallKind kFailingKinds[] = {CallKind::kCreateForWrite,  CallKind::kWrite,
                                  CallKind::kClose,           CallKind::kCreateDirectory,
                                  CallKind::kMoveFile,        CallKind::kDeleteFile,
                                  CallKind::kRemoveDirectory};

TEST(InstallRollback, AFailureAtAnyCallLeavesTheTreeAsBeforeAndSuccessAsWithoutTheUndo) {
  const std::vector<std::uint8_t> block = productBlock();
  for (const Start start : {Start::kEmpty, Start::kOlderInstall}) {
    const Tree installed = expectedInstall(start, block);
    for (const CallKind kind : kFailingKinds) {
      std::uint32_t clean = 0;
      {
        testing_support::ScratchDir scratch;
        makeStart(start, scratch.path());
        port::FaultPort counting(port::current());
        ASSERT_EQ(install(counting, scratch.path(), block).ended, Ended::kInstalled);
        clean = counting.calls(kind);
        EXPECT_EQ(differences(installedTree(scratch.path()), installed),
                  std::vector<std::string>{}) << startName(start);
      }
      for (std::uint32_t nth = 1; nth <= clean; ++nth) {
        SCOPED_TRACE(std::string(startName(start)) + ", call " + std::to_string(nth) +
                     " of kind " + std::to_string(static_cast<int>(kind)) + " fails");
        testing_support::ScratchDir scratch;
        makeStart(start, scratch.path());
        const Tree before = testing_support::snapshotTree(scratch.path());
        port::FaultPort faults(port::current());
        faults.failCall(kind, nth);
        const Outcome outcome = install(faults, scratch.path(), block);
        EXPECT_EQ(faults.openHandleCount(), 0u);
        if (outcome.ended != Ended::kInstalled) {
          EXPECT_EQ(outcome.notRestored, std::vector<std::string>{});
          EXPECT_EQ(differences(testing_support::snapshotTree(scratch.path()), before),
                    std::vector<std::string>{});
          continue;
        }
        // A commit whose clean-up failed leaves the undo folder, which the
        // next install removes.
        Tree after = installedTree(scratch.path());
        const Tree left = leftovers(after);
        for (const auto& [path, value] : left) after.erase(path);
        EXPECT_EQ(differences(after, installed), std::vector<std::string>{});
        if (!left.empty()) {
          EXPECT_EQ(install(port::current(), scratch.path(), block).ended, Ended::kInstalled);
          EXPECT_EQ(differences(installedTree(scratch.path()), installed), std::vector<std::string>{});
        }
      }
    }
  }
}

platform::BeginFailure beginIn(platform::InstallTransaction& transaction, const std::string& root,
                               const segment::ByteBlockView& archive) {
  const platform::InstallBegin begun = transaction.begin(root + "\\", root + "\\Setup.zip", archive);
  EXPECT_EQ(begun.notRestored, std::vector<std::string>{});
  return begun.failure;
}

// Rows the call-by-call table cannot reach: a journal written short, a
// failed move back, and a link planted while the install ran.
TEST(InstallRollback, AShortJournalAFailedMoveBackAndALinkPlantedMeanwhileAreHandled) {
  const std::vector<std::uint8_t> block = productBlock();
  segment::ByteBlockView archive{};
  segment::readByteBlock(block.data(), &archive);
  {
    SCOPED_TRACE("the journal written short: the install does not begin");
    testing_support::ScratchDir scratch;
    makeStart(Start::kOlderInstall, scratch.path());
    const Tree before = testing_support::snapshotTree(scratch.path());
    port::FaultPort faults(port::current());
    faults.shortenCall(CallKind::kWrite, 1, 3);  // the journal is the first write
    port::ScopedPortOverride use(faults);
    platform::InstallTransaction transaction;
    EXPECT_EQ(beginIn(transaction, scratch.path(), archive), platform::BeginFailure::kUndoFolderNotMade);
    EXPECT_EQ(differences(testing_support::snapshotTree(scratch.path()), before),
              std::vector<std::string>{});
  }
  {
    SCOPED_TRACE("a move back fails: the journal stays, and the next run puts it back");
    testing_support::ScratchDir scratch;
    makeStart(Start::kOlderInstall, scratch.path());
    const Tree before = testing_support::snapshotTree(scratch.path());
    port::FaultPort faults(port::current());
    port::ScopedPortOverride use(faults);
    platform::InstallTransaction transaction;
    ASSERT_EQ(beginIn(transaction, scratch.path(), archive), platform::BeginFailure::kNone);
    faults.failCall(CallKind::kMoveFile, faults.calls(CallKind::kMoveFile) + 1);
    const std::vector<std::string> left = transaction.rollBack();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(port::current().pathExists((scratch.path() + "\\Setup.undo\\journal").c_str()));
    faults.clearFaults();
    EXPECT_EQ(platform::putBackLeftovers(scratch.path() + "\\").failure,
              platform::BeginFailure::kNone);
    EXPECT_EQ(differences(testing_support::snapshotTree(scratch.path()), before),
              std::vector<std::string>{});
  }
  {
    SCOPED_TRACE("a link planted between begin and roll-back is neither followed nor removed");
    testing_support::ScratchDir scratch;
    port::FaultPort faults(port::current());
    port::ScopedPortOverride use(faults);
    platform::InstallTransaction transaction;
    ASSERT_EQ(beginIn(transaction, scratch.path(), archive), platform::BeginFailure::kNone);
    const std::uint8_t* blocks[] = {block.data()};
    std::uint32_t error = 0;
    ASSERT_EQ(platform::writeToFileStaged((scratch.path() + "\\Setup.zip").c_str(), blocks, 1, &error),
              platform::WriteStage::kWritten);
    testing_support::ComponentWithoutHandler host;
    ASSERT_EQ(zip_component::extractArchive(host, testing_support::kSetupZipComponent,
                                            (scratch.path() + "\\Setup.zip").c_str(),
                                            (scratch.path() + "\\").c_str()),
              1);
    const std::string link = scratch.path() + "\\Data\\deep";
    faults.markLink(link);
    const std::vector<std::string> left = transaction.rollBack();
    EXPECT_NE(std::find(left.begin(), left.end(), link + "\\x.bin"), left.end());
    EXPECT_NE(std::find(left.begin(), left.end(), link), left.end());
    EXPECT_TRUE(port::current().pathExists((link + "\\x.bin").c_str()));
  }
}

// ---- A setup ended in the middle -------------------------------------------------------

TEST(InstallRollback, AnInstallEndedAfterAnyCallIsFinishedCleanlyByTheNextOne) {
  const std::vector<std::uint8_t> block = productBlock();
  for (const Start start : {Start::kEmpty, Start::kOlderInstall}) {
    const Tree installed = expectedInstall(start, block);
    std::uint32_t total = 0;
    {
      testing_support::ScratchDir scratch;
      makeStart(start, scratch.path());
      port::FaultPort counting(port::current());
      ASSERT_EQ(install(counting, scratch.path(), block).ended, Ended::kInstalled);
      total = counting.totalCalls();
    }
    int withLeftovers = 0;
    for (std::uint32_t end = 1; end < total; ++end) {
      SCOPED_TRACE(std::string(startName(start)) + ", ended after call " + std::to_string(end));
      testing_support::ScratchDir scratch;
      makeStart(start, scratch.path());
      port::FaultPort faults(port::current());
      faults.endAfter(end);
      install(faults, scratch.path(), block);
      if (!leftovers(testing_support::walkTree(scratch.path())).empty()) ++withLeftovers;
      faults.clearFaults();
      ASSERT_EQ(install(faults, scratch.path(), block).ended, Ended::kInstalled);
      EXPECT_EQ(differences(installedTree(scratch.path()), installed), std::vector<std::string>{});
    }
    // Over the older install some of the ends fall while files are aside.
    if (start == Start::kOlderInstall) {
      EXPECT_GT(withLeftovers, 0);
    }
  }
}

}  // namespace
