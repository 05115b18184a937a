// Failure paths that need a failing platform: no memory for an entry
// stream, read and write failures while extracting. The port's fault
// wrapper fails the chosen calls and counts what is still open afterwards.
#include <gtest/gtest.h>

#include <string>

#include "port/fault_port.h"
#include "support/scratch_dir.h"
#include "support/zip_forge.h"
#include "unit/unzip/file_checks.h"
#include "unit/unzip/reader_test_support.h"
#include "unzip/archive.h"

namespace unzip {
namespace {

using port::CallKind;
using reader_test::fileContents;
using testing_support::ScratchDir;
using zipforge::Archive;

class ArchiveFaults : public ::testing::Test {
 protected:
  ArchiveFaults() {
    Archive zip;
    zip.add("big", text_, zipforge::kDeflated).externalAttributes = 0x81A40000;
    const std::string path = scratch_.child("a.zip");
    zipforge::writeFile(scratch_.nativeChild("a.zip"), zip.build());
    handle_ = reader_test::openFile(path);
  }
  ~ArchiveFaults() override {
    archiveClose(handle_);
    EXPECT_EQ(faults_.openHandleCount(), 0u);
    EXPECT_EQ(faults_.liveAllocations(), 0u);
  }
  // Plans a failure of the next-but-`skip` call of `kind`.
  void failNext(CallKind kind, std::uint32_t skip = 0) {
    faults_.failCall(kind, faults_.calls(kind) + 1 + skip);
  }
  ArchiveResult extractTo(const std::string& name) {
    std::string target = scratch_.child(name);
    return archiveExtractEntry(handle_, 0, target.data(), 0, KIND_FILE_NAME);
  }

  const std::string text_ = reader_test::noisyBytes(100000);  // several input pieces
  ScratchDir scratch_;
  port::FaultPort faults_{port::current()};
  port::ScopedPortOverride use_{faults_};
  ArchiveHandle* handle_ = nullptr;
};

TEST_F(ArchiveFaults, NoMemoryForTheStream) {
  ASSERT_NE(handle_, nullptr);
  // The stream, its input buffer, its inflate buffer, then zlib's state and
  // window, all taken at opening: each refusal fails the first read.
  for (std::uint32_t skip = 0; skip < 5; ++skip) {
    const std::string name = "oom-" + std::to_string(skip);
    failNext(CallKind::kAllocate, skip);
    EXPECT_EQ(extractTo(name), ARC_STREAM_FAILED) << skip;
    EXPECT_TRUE(reader_test::exists(scratch_.nativeChild(name))) << skip;
    EXPECT_EQ(fileContents(scratch_.nativeChild(name)), "") << skip << ": left empty";
    faults_.clearFaults();

    failNext(CallKind::kAllocate, skip);
    char piece[100];
    EXPECT_EQ(archiveExtractEntry(handle_, 0, piece, sizeof piece, KIND_MEMORY),
              ARC_INFLATE_FAILED)
        << skip;
    faults_.clearFaults();
  }
  EXPECT_EQ(extractTo("after"), ARC_OK) << "the handle stays usable";
  EXPECT_EQ(fileContents(scratch_.nativeChild("after")), text_);
}

TEST_F(ArchiveFaults, ReadFailureWhileExtracting) {
  ASSERT_NE(handle_, nullptr);
  ArchiveEntry entry{};
  ASSERT_EQ(archiveGetEntry(handle_, 0, &entry), ARC_OK);  // headers read and cached
  failNext(CallKind::kRead, 3);  // the local header and two input pieces pass
  EXPECT_EQ(extractTo("out"), ARC_STREAM_FAILED);
  const std::string kept = fileContents(scratch_.nativeChild("out"));
  EXPECT_GT(kept.size(), 0u);
  EXPECT_LT(kept.size(), text_.size());
  EXPECT_EQ(text_.compare(0, kept.size(), kept), 0);
}

TEST_F(ArchiveFaults, WriteFailuresKeepThePartialOutput) {
  ASSERT_NE(handle_, nullptr);
  failNext(CallKind::kWrite, 2);  // a full disk at the third piece
  EXPECT_EQ(extractTo("full"), ARC_STREAM_FAILED);
  EXPECT_EQ(fileContents(scratch_.nativeChild("full")), text_.substr(0, 2 * 16384));
  faults_.clearFaults();

  faults_.shortenCall(CallKind::kWrite, faults_.calls(CallKind::kWrite) + 1, 100);
  EXPECT_EQ(extractTo("short"), ARC_STREAM_FAILED) << "a short write is a failure";
  faults_.clearFaults();

  failNext(CallKind::kCreateForWrite);
  EXPECT_EQ(extractTo("denied"), ARC_FILE_OPEN_FAILED);
  EXPECT_FALSE(reader_test::exists(scratch_.nativeChild("denied")));
}

}  // namespace
}  // namespace unzip
