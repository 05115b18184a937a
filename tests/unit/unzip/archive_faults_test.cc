// Failure paths that need a failing platform: no memory for an entry
// stream, read and write failures while extracting. The port's fault
// wrapper fails the chosen calls and counts what is still open afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/fault_port.h"
#include "support/scratch_dir.h"
#include "support/zip_forge.h"
#include "unit/unzip/file_checks.h"
#include "unit/unzip/reader_test_support.h"
#include "unzip/archive.h"
#include "unzip/archive_reader.h"
#include "unzip/entry_stream.h"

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

// What the reads of one entry stream gave: each call's result and the
// bytes it placed in the caller's buffer.
struct Transcript {
  std::vector<std::int32_t> results;
  std::string bytes;
  bool takenWhole = false;  // the stream handed out the entry inflated whole
  bool operator==(const Transcript& other) const {
    return results == other.results && bytes == other.bytes;
  }
};

// A read that fails while a deflated entry's pieces are read ahead for a
// whole-entry inflate shows at the same call, with the same bytes before it,
// as with zlib's stream alone, and a call after it reads that piece again as
// the stream alone does; extraction to a file keeps the same partial output.
TEST_F(ArchiveFaults, AFailedReadShowsWhereItDoesWithoutTheWholeEntryInflate) {
  ASSERT_NE(handle_, nullptr);
  DirectoryCursor& cursor = *handle_->reader->cursor;
  WholeInflateBuffers& buffers = cursor.wholeInflate;
  auto readAll = [&](std::uint32_t limit, std::uint32_t failedRead) {
    buffers.limit = limit;
    Transcript transcript;
    if (cursorMoveTo(cursor, 0) != CUR_OK || streamOpen(cursor) != CUR_OK) return transcript;
    if (failedRead != 0) failNext(CallKind::kRead, failedRead - 1);
    std::string piece(7000, '\0');
    for (int call = 0; call < 40; ++call) {
      piece.assign(piece.size(), '\xEE');
      const std::int32_t got = streamRead(cursor, piece.data(), 7000);
      if (cursor.stream->whole.active) transcript.takenWhole = true;
      transcript.results.push_back(got);
      transcript.bytes += piece;
      if (got == 0) break;
    }
    faults_.clearFaults();
    streamClose(cursor);
    return transcript;
  };
  const Transcript clean = readAll(kWholeInflateLimit, 0);
  const std::uint32_t reads = (cursor.current.compressedSize + 16383) / 16384;  // input pieces
  ASSERT_GT(reads, 5u);
  EXPECT_TRUE(clean.takenWhole);
  EXPECT_EQ(clean.bytes.substr(0, text_.size()), text_);
  EXPECT_TRUE(clean == readAll(0, 0));
  for (std::uint32_t failed = 1; failed <= reads; ++failed) {
    const Transcript alone = readAll(0, failed);
    const Transcript whole = readAll(kWholeInflateLimit, failed);
    EXPECT_FALSE(whole.takenWhole) << "read " << failed;
    EXPECT_TRUE(whole == alone) << "read " << failed << " failing";
    EXPECT_NE(alone.results, clean.results) << "read " << failed << " is one the stream makes";
  }

  // Onto a file the local header is read first, then the pieces.
  for (std::uint32_t failed = 2; failed <= reads + 1; ++failed) {
    std::string kept[2];
    ArchiveResult results[2];
    for (int whole = 0; whole < 2; ++whole) {
      buffers.limit = whole != 0 ? kWholeInflateLimit : 0;
      failNext(CallKind::kRead, failed - 1);
      const std::string name = "read-" + std::to_string(failed) + "-" + std::to_string(whole);
      results[whole] = extractTo(name);
      faults_.clearFaults();
      kept[whole] = fileContents(scratch_.nativeChild(name));
    }
    EXPECT_EQ(results[0], ARC_STREAM_FAILED) << "read " << failed;
    EXPECT_EQ(results[1], results[0]) << "read " << failed;
    EXPECT_EQ(kept[1], kept[0]) << "read " << failed;
  }
}

}  // namespace
}  // namespace unzip
