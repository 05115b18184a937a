// The write-to-file command: blocks written in order without their heads,
// one request each; refusals leave the disk as it was; a failing disk (the
// fault port) leaves the part written, closed.
#include "platform/write_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "port/fault_port.h"
#include "port/port.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::ScratchDir;

// A stored byte block: dimension count 1, element count, the bytes.
std::vector<std::uint8_t> byteBlock(const std::string& bytes, std::int32_t count) {
  std::vector<std::uint8_t> block = {1, 0, 0, 0};
  for (int shift = 0; shift < 32; shift += 8) {
    // The count is made unsigned before the shift, so a negative one yields its two's complement
    // bytes: -3 is stored as FD FF FF FF.
    block.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> shift));
  }
  // The bytes are appended whatever the count says, so a case can state a count that does not
  // match them.
  block.insert(block.end(), bytes.begin(), bytes.end());
  return block;
}
// The usual form, in which the count is the true length.
std::vector<std::uint8_t> byteBlock(const std::string& bytes) {
  return byteBlock(bytes, static_cast<std::int32_t>(bytes.size()));
}

// Reads with a standard stream and a native path, so it neither adds to a fault port's counts nor
// meets its faults. The marker tells a missing file from an empty one.
std::string contentOf(const std::string& nativePath) {
  std::ifstream in(nativePath, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void putFile(const std::string& nativePath, const std::string& content) {
  // The temporary stream is destroyed at the end of the statement, so the file is written out and
  // closed before the code under test opens it.
  std::ofstream(nativePath, std::ios::binary) << content;
}

TEST(WriteToFile, WritesTheBlocksInOrderWithoutTheirHeadsOneRequestEach) {
  struct Case {
    const char* label;
    std::vector<std::vector<std::uint8_t>> blocks;
    std::string expected;
    std::uint32_t writeRequests;
  };
  // An empty block costs no request, hence 2 for three blocks. In the last case three bytes do
  // follow the head, but the count of -3 keeps them from being written.
  const Case cases[] = {
      {"one block", {byteBlock("PK\x03\x04 archive")}, "PK\x03\x04 archive", 1},
      {"several blocks, an empty one between",
       {byteBlock("abc"), byteBlock(""), byteBlock("defg")}, "abcdefg", 2},
      {"element count 0 gives an empty file", {byteBlock("")}, "", 0},
      {"a negative element count writes nothing", {byteBlock("xyz", -3)}, "", 0},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    port::FaultPort counting(port::current());
    // Declared after the counting port, so the override is undone before the port it points to is
    // destroyed.
    port::ScopedPortOverride use(counting);
    // Only the start of each block is passed, with no length beside it; the element count in the
    // head is what says how many bytes follow. The pointers refer to storage owned by the case.
    std::vector<const std::uint8_t*> heads;
    for (const auto& block : c.blocks) heads.push_back(block.data());
    EXPECT_TRUE(platform::writeToFile(dir.child("Setup.zip").c_str(), heads.data(), heads.size()))
        << c.label;
    EXPECT_EQ(c.expected, contentOf(dir.nativeChild("Setup.zip"))) << c.label;
    EXPECT_EQ(c.writeRequests, counting.calls(port::CallKind::kWrite)) << c.label;
    EXPECT_EQ(0u, counting.openHandleCount()) << c.label;
  }
}

TEST(WriteToFile, ReplacesAFileLeftByAnEarlierRun) {
  ScratchDir dir;
  // Far longer than the 11 bytes that replace it, so a file that was not cut to length would show
  // a tail of the old content.
  putFile(dir.nativeChild("Setup.zip"), std::string(10000, 'o'));
  const auto block = byteBlock("new archive");
  EXPECT_TRUE(platform::writeToFile(dir.child("Setup.zip").c_str(), {block.data()}));
  EXPECT_EQ("new archive", contentOf(dir.nativeChild("Setup.zip")));
}

TEST(WriteToFile, RefusalsLeaveTheDiskAsItWas) {
  const auto block = byteBlock("archive");
  {
    ScratchDir dir;
    EXPECT_FALSE(platform::writeToFile("", {block.data()}));
    EXPECT_FALSE(platform::writeToFile(nullptr, {block.data()}));
    // The parent directory does not exist, and the count below shows that it is not created on the
    // way.
    EXPECT_FALSE(platform::writeToFile(dir.child("Missing\\Setup.zip").c_str(), {block.data()}));
    EXPECT_EQ(0, dir.entryCount()) << "nothing may be created";
  }
  {
    ScratchDir dir;
    putFile(dir.nativeChild("Setup.zip"), "earlier run");
    // Here the file exists beforehand, so the refusal has to come before its content is cut.
    ASSERT_TRUE(port::current().setAttributes(dir.child("Setup.zip").c_str(), port::kAttrReadOnly));
    EXPECT_FALSE(platform::writeToFile(dir.child("Setup.zip").c_str(), {block.data()}));
    EXPECT_EQ("earlier run", contentOf(dir.nativeChild("Setup.zip"))) << "read-only file";
  }
}

TEST(WriteToFile, AFileOpenInAnotherProgramStaysAsItWas) {
#ifndef _WIN32
  GTEST_SKIP() << "POSIX files have no share modes; Windows refuses the second opener";
#else
  ScratchDir dir;
  putFile(dir.nativeChild("Setup.zip"), "held open");
  // A second handle in this same process stands in for the other program; share modes apply
  // between handles, not just between processes.
  const port::FileHandle other = port::current().openForRead(dir.child("Setup.zip").c_str());
  ASSERT_NE(port::kInvalidHandle, other);
  const auto block = byteBlock("archive");
  EXPECT_FALSE(platform::writeToFile(dir.child("Setup.zip").c_str(), {block.data()}));
  // Closed before the content is read back, so that the check does not depend on sharing.
  port::current().close(other);
  EXPECT_EQ("held open", contentOf(dir.nativeChild("Setup.zip")));
#endif
}

// What was written stays on disk, neither removed nor restored. The function must return false and
// still have closed the file.
TEST(WriteToFile, AFailingDiskLeavesThePartWrittenClosed) {
  const auto first = byteBlock(std::string(3000, 'a'));
  const auto second = byteBlock(std::string(5000, 'b'));
  struct Case {
    const char* label;
    void (*plan)(port::FaultPort&);
    std::string left;
  };
  // A short second write leaves 3000 + 1000 = 4000 bytes. When only the close fails, all 8000
  // bytes are there, yet the result must still be false.
  const Case cases[] = {
      {"full disk: the second write is short (fault port)",
       [](port::FaultPort& p) { p.shortenCall(port::CallKind::kWrite, 2, 1000); },
       std::string(3000, 'a') + std::string(1000, 'b')},
      {"device error on the first write (fault port)",
       [](port::FaultPort& p) { p.failCall(port::CallKind::kWrite, 1); }, ""},
      {"the close fails (fault port)",
       [](port::FaultPort& p) { p.failCall(port::CallKind::kClose, 1); },
       std::string(3000, 'a') + std::string(5000, 'b')},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    port::FaultPort faulty(port::current());
    c.plan(faulty);
    {
      // The override covers just the call under test and ends before the results are looked at.
      port::ScopedPortOverride use(faulty);
      EXPECT_FALSE(platform::writeToFile(dir.child("Setup.zip").c_str(),
                                         {first.data(), second.data()}))
          << c.label;
    }
    // The fault port counts a handle as released even when its close was made to fail, so 0 here
    // means that a close was attempted.
    EXPECT_EQ(0u, faulty.openHandleCount()) << c.label << ": the file must be closed";
    EXPECT_EQ(c.left, contentOf(dir.nativeChild("Setup.zip"))) << c.label;
  }
}

// The stage separates a name that could not be created from a file that was created but not
// completed; the error says why, where a system call gave a reason.
TEST(WriteToFileStaged, TellsWhetherTheFileWasTouchedAndWhy) {
  const auto block = byteBlock(std::string(3000, 'a'));
  struct Case {
    const char* label;
    void (*plan)(port::FaultPort&);
    bool missingDirectory;
    platform::WriteStage stage;
    std::uint32_t error;
  };
  const Case cases[] = {
      {"written", [](port::FaultPort&) {}, false, platform::WriteStage::kWritten, 0},
      {"no directory: nothing created", [](port::FaultPort&) {}, true,
       platform::WriteStage::kNotCreated, port::kErrorPathNotFound},
      {"a failing write (fault port): the file is touched", [](port::FaultPort& p) {
         p.failCall(port::CallKind::kWrite, 1, port::kErrorDiskFull);
       }, false, platform::WriteStage::kNotFinished, port::kErrorDiskFull},
      {"a short write reported as success (fault port)", [](port::FaultPort& p) {
         // 10 of 3000 bytes are taken while the call reports success. No call failed, so there is
         // no system error to pass on and 0 is expected.
         p.shortenCall(port::CallKind::kWrite, 1, 10);
       }, false, platform::WriteStage::kNotFinished, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDir dir;
    port::FaultPort faulty(port::current());
    c.plan(faulty);
    const std::string name = dir.child(c.missingDirectory ? "Missing\\Setup.zip" : "Setup.zip");
    const std::uint8_t* blocks[] = {block.data()};
    // A value that no case expects, so the cases with error 0 prove that the function sets it and
    // does not leave it alone.
    std::uint32_t error = 12345;
    port::ScopedPortOverride use(faulty);
    EXPECT_EQ(platform::writeToFileStaged(name.c_str(), blocks, 1, &error), c.stage);
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
