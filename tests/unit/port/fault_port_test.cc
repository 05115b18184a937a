// The fault-injecting wrapper over the real port: chosen calls fail or come
// short, and open handles and blocks are accounted for.
#include "port/fault_port.h"

#include <gtest/gtest.h>

#include <string>

#include "port/port.h"
#include "support/scratch_dir.h"
#include "unit/port/port_test_util.h"

namespace {

using port::CallKind;
using port::FaultPort;
using port::kInvalidHandle;

// Checks FaultPort, which forwards calls to the port it wraps and makes chosen ones fail or come
// short. Calls are counted by kind, and a fault names the call of that kind it applies to. Each
// test gets a new FaultPort around the current port, so counts and faults start afresh. Most tests
// call the wrapper directly; the last one installs it as the current port through
// ScopedPortOverride. File contents are read back through port_test, outside the wrapper.
class FaultPortTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.ok()); }

  testing_support::ScratchDir scratch_;
  FaultPort faults_{port::current()};
};

TEST_F(FaultPortTest, FailsOnlyTheNthCallOfItsKind) {
  const std::string path = scratch_.child("nth.txt");
  const port::FileHandle file = faults_.createForWrite(path.c_str(), port::kAttrNormal);
  ASSERT_NE(file, kInvalidHandle);
  faults_.failCall(CallKind::kWrite, 2);
  // Starts at 99 so that the 0 expected after the failed write must have been set by that write.
  std::uint32_t written = 99;
  EXPECT_TRUE(faults_.write(file, "one", 3, &written));
  EXPECT_FALSE(faults_.write(file, "two", 3, &written));
  EXPECT_EQ(written, 0u);
  // No error was given to failCall, so a failed write reports a full disk. Further down, a failed
  // close reports an invalid handle and a failed allocation a lack of memory.
  EXPECT_EQ(faults_.lastError(), port::kErrorDiskFull);
  EXPECT_TRUE(faults_.write(file, "three", 5, &written));
  // The failed call counts too, but none of its bytes reach the file, which ends up as "onethree".
  EXPECT_EQ(faults_.calls(CallKind::kWrite), 3u);
  EXPECT_EQ(faults_.calls(CallKind::kRead), 0u);
  EXPECT_TRUE(faults_.close(file));
  EXPECT_EQ(port_test::readFile(path), "onethree");
}

TEST_F(FaultPortTest, FailsEveryCallFromTheNthOnUntilCleared) {
  const std::string dir = scratch_.child("d");
  // The path exists throughout, so each false below is the injected fault and not a real answer.
  faults_.failFrom(CallKind::kPathExists, 2, port::kErrorAccessDenied);
  EXPECT_TRUE(faults_.pathExists(scratch_.path().c_str()));
  EXPECT_FALSE(faults_.pathExists(scratch_.path().c_str()));
  EXPECT_FALSE(faults_.pathExists(scratch_.path().c_str()));
  EXPECT_EQ(faults_.lastError(), port::kErrorAccessDenied);
  faults_.clearFaults();
  EXPECT_TRUE(faults_.pathExists(scratch_.path().c_str()));
  // Two calls that passed and two that failed: clearFaults removes the faults but keeps the
  // counts.
  EXPECT_EQ(faults_.calls(CallKind::kPathExists), 4u);

  // A failure of the wrapped port reports the wrapped port's error.
  EXPECT_EQ(faults_.openForRead(scratch_.child("missing").c_str()), kInvalidHandle);
  EXPECT_EQ(faults_.lastError(), port::kErrorFileNotFound);
}

TEST_F(FaultPortTest, ShortensTheNthReadOrWrite) {
  const std::string path = scratch_.child("short.txt");
  const port::FileHandle writer = faults_.createForWrite(path.c_str(), port::kAttrNormal);
  ASSERT_NE(writer, kInvalidHandle);
  // Of the five bytes of "hello" only "hel" is written. The caller then sends the remaining "lo",
  // as code that handles short writes would.
  faults_.shortenCall(CallKind::kWrite, 1, 3);
  std::uint32_t count = 0;
  EXPECT_TRUE(faults_.write(writer, "hello", 5, &count));
  EXPECT_EQ(count, 3u);
  EXPECT_TRUE(faults_.write(writer, "lo", 2, &count));
  EXPECT_EQ(count, 2u);
  ASSERT_TRUE(faults_.close(writer));
  EXPECT_EQ(port_test::readFile(path), "hello");

  const port::FileHandle reader = faults_.openForRead(path.c_str());
  ASSERT_NE(reader, kInvalidHandle);
  // The file position moves by the one byte delivered, so the next read goes on with "ello" and
  // nothing is lost.
  faults_.shortenCall(CallKind::kRead, 1, 1);
  char buffer[8] = {};
  EXPECT_TRUE(faults_.read(reader, buffer, sizeof(buffer), &count));
  EXPECT_EQ(std::string(buffer, count), "h");
  EXPECT_TRUE(faults_.read(reader, buffer, sizeof(buffer), &count));
  EXPECT_EQ(std::string(buffer, count), "ello");
  EXPECT_TRUE(faults_.close(reader));
}

TEST_F(FaultPortTest, TracksOpenHandlesAcrossFailedCloses) {
  const std::string path = scratch_.child("h.txt");
  ASSERT_TRUE(port_test::writeFile(path, "x"));
  const port::FileHandle first = faults_.openForRead(path.c_str());
  const port::FileHandle copy = faults_.duplicate(first);
  ASSERT_NE(first, kInvalidHandle);
  ASSERT_NE(copy, kInvalidHandle);
  // The number counts from the port's creation, not from this call: one duplicate has been made
  // already, so the next is the second. The close further down is numbered the same way.
  faults_.failCall(CallKind::kDuplicate, 2);
  EXPECT_EQ(faults_.duplicate(first), kInvalidHandle);
  // The original and the one successful copy; the failed duplicate adds nothing.
  EXPECT_EQ(faults_.openHandleCount(), 2u);

  ASSERT_TRUE(faults_.close(first));
  ASSERT_EQ(faults_.openHandles().size(), 1u);
  EXPECT_EQ(faults_.openHandles()[0], copy);

  // An injected close failure still releases the handle.
  faults_.failCall(CallKind::kClose, 2);
  EXPECT_FALSE(faults_.close(copy));
  EXPECT_EQ(faults_.lastError(), port::kErrorInvalidHandle);
  EXPECT_EQ(faults_.openHandleCount(), 0u);
}

TEST_F(FaultPortTest, FailsAllocationsAndCountsLiveBlocks) {
  faults_.failCall(CallKind::kAllocate, 2);
  void* block = faults_.allocate(64);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(faults_.allocate(64), nullptr);
  EXPECT_EQ(faults_.lastError(), port::kErrorNotEnoughMemory);
  // The refused allocation is not counted as live, so only the first block remains to be released.
  EXPECT_EQ(faults_.liveAllocations(), 1u);
  faults_.release(block);
  EXPECT_EQ(faults_.liveAllocations(), 0u);
}

TEST_F(FaultPortTest, StandsInForTheCurrentPortWhileTheOverrideLasts) {
  port::Port& platform = port::current();
  {
    port::ScopedPortOverride outer(faults_);
    EXPECT_EQ(&port::current(), &faults_);
    // Wraps the first fault port, not the real one, so a call through nested would pass both
    // layers.
    FaultPort nested(faults_);
    {
      port::ScopedPortOverride inner(nested);
      EXPECT_EQ(&port::current(), &nested);
    }
    // Overrides nest: leaving the inner scope brings back the port that was current before it, not
    // the platform's own.
    EXPECT_EQ(&port::current(), &faults_);
    EXPECT_TRUE(port::current().pathExists(scratch_.path().c_str()));
    // A count of 1 shows that the call made through port::current() did reach the wrapper.
    EXPECT_EQ(faults_.calls(CallKind::kPathExists), 1u);
  }
  EXPECT_EQ(&port::current(), &platform);
}

}  // namespace
