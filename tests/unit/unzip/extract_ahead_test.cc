// Extraction from data inflated elsewhere: the list of entries worth
// inflating ahead, their data read on a file of the thread's own, and
// archiveWriteEntry, whose larger writes leave what the stream's pieces
// leave on a disk that fills.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "port/fault_port.h"
#include "port/positioned_file.h"
#include "support/scratch_dir.h"
#include "support/zip_forge.h"
#include "unit/unzip/file_checks.h"
#include "unit/unzip/reader_test_support.h"
#include "unzip/archive.h"
#include "unzip/extract_ahead.h"

namespace unzip {
namespace {

using reader_test::fileContents;
using reader_test::OpenArchive;
using testing_support::ScratchDir;

// A directory, stored and deflated files, an empty one, and a deflated
// file whose local header disagrees with its central record.
zipforge::Archive listedArchive() {
  // Indices follow the order of the adds: d/ is 0, d/a.txt 1, stored.bin 2, empty.txt 3, b.bin 4
  // and odd.txt 5. The test below names entries by these numbers, so a new entry belongs at the
  // end.
  zipforge::Archive zip;
  zip.addDirectory("d/");
  zip.add("d/a.txt", reader_test::sampleText(70000), zipforge::kDeflated);
  zip.add("stored.bin", "stored");
  zip.add("empty.txt", "", zipforge::kDeflated);
  zip.add("b.bin", reader_test::noisyBytes(5000), zipforge::kDeflated);
  // Only the local header is changed to method 0; the central record still says deflated, so the
  // two disagree.
  zip.add("odd.txt", reader_test::sampleText(3000), zipforge::kDeflated).local.method = 0;
  return zip;
}

TEST(ExtractAheadTest, ListsDeflatedFilesAndReadsTheirDataWhereTheirHeadersAgree) {
  ScratchDir scratch;
  const zipforge::Archive zip = listedArchive();
  std::ofstream(scratch.nativeChild("in.zip"), std::ios::binary) << zip.build();
  OpenArchive archive(reader_test::openFile(scratch.child("in.zip")));
  ASSERT_TRUE(archive);
  AheadList list;
  ASSERT_TRUE(list.read(archive.get()));
  ASSERT_EQ(list.size(), 3u);
  // Left out are the directory (0), the stored file (2) and the empty one (3). Entry 5 is listed
  // all the same: its mismatch shows only when aheadReadData meets the local header.
  const std::int32_t listed[] = {1, 4, 5};
  port::PositionedFile file;
  ASSERT_TRUE(file.open(scratch.child("in.zip").c_str()));
  // One inflater serves every entry, so the second inflation also shows that nothing of the first
  // is left in it.
  WholeInflater inflater;
  for (std::uint32_t position = 0; position < list.size(); ++position) {
    const AheadEntry& entry = list[position];
    SCOPED_TRACE(entry.index);
    EXPECT_EQ(entry.index, listed[position]);
    const zipforge::Entry& source = zip.entries[static_cast<std::size_t>(entry.index)];
    std::vector<std::uint8_t> data(entry.record.compressedSize);
    const bool read = aheadReadData(file, entry, data.data());
    EXPECT_EQ(read, entry.index != 5) << "the local header's method is not the central one's";
    if (!read) continue;
    EXPECT_EQ(std::string(data.begin(), data.end()), zipforge::compressedDataOf(source));
    // Sized beforehand, because inflate gets a bare pointer and no length for its output.
    std::string inflated(source.data.size(), '\0');
    EXPECT_TRUE(inflater.inflate(entry, data.data(),
                                 reinterpret_cast<std::uint8_t*>(inflated.data())));
    EXPECT_EQ(inflated, source.data);
  }
  // The handle's own walk is where it was.
  ArchiveEntry first{};
  EXPECT_EQ(archiveGetEntry(archive.get(), 0, &first), ARC_OK);
  EXPECT_STREQ(first.name, "d/");
}

// What one extraction of entry 0 leaves on a disk with `room` bytes:
// its result and the file's bytes.
struct Left {
  ArchiveResult result;
  std::string bytes;
  bool operator==(const Left&) const = default;
};

TEST(ExtractAheadTest, LargerWritesLeaveWhatThePiecesLeaveOnADiskThatFills) {
  ScratchDir scratch;
  // Declared after scratch, so it is destroyed first and the old current directory is back before
  // the scratch directory goes.
  const reader_test::ScopedCurrentDirectory inScratch(scratch.path());
  zipforge::Archive zip;
  const std::string data = reader_test::noisyBytes(kWriteChunk + 70000);
  zip.add("f.bin", data, zipforge::kDeflated).externalAttributes = 0x81A40000;  // Unix 0644
  const std::string bytes = zip.build();
  // The plain bytes stand in for an inflater's output, so archiveWriteEntry is tested without
  // inflating anything ahead.
  const auto* inflated = reinterpret_cast<const std::uint8_t*>(data.data());
  const auto size = static_cast<std::uint32_t>(data.size());
  // The rooms fall on both sides of 16384, of kWriteChunk and of the full size; only the last one
  // holds the whole file.
  const std::uint64_t rooms[] = {0,     1,    16383,       16384,           16385,
                                 50000, kWriteChunk - 1,   kWriteChunk + 20000, size - 1, size};
  for (const auto how : {port::FaultPort::FullDisk::kShortWrite,
                         port::FaultPort::FullDisk::kWholeOrNothing}) {
    for (const std::uint64_t room : rooms) {
      SCOPED_TRACE(std::to_string(room) +
                   (how == port::FaultPort::FullDisk::kShortWrite ? " short" : " whole"));
      // Index 0 is the streamed extraction, index 1 the write from ready data.
      Left left[2];
      for (int written = 0; written < 2; ++written) {
        OpenArchive archive(reader_test::openMemory(bytes));
        // A new port for each pass gives both ways the same room; a shared one would have counted
        // the first pass's bytes already.
        port::FaultPort disk(port::current());
        disk.fillDiskAfter(room, how);
        {
          const port::ScopedPortOverride use(disk);
          char target[] = "out.bin";
          left[written].result =
              written == 0 ? archiveExtractEntry(archive.get(), 0, target, 0, KIND_FILE_NAME)
                           : archiveWriteEntry(archive.get(), 0, target, inflated, size);
        }
        // A file that can't be opened reads as an empty string, so a missing file and an empty one
        // count as equal here.
        left[written].bytes = fileContents(scratch.nativeChild("out.bin"));
        // Without this the second pass would find the first one's file, and its leftover bytes
        // could hide a difference.
        std::remove(scratch.nativeChild("out.bin").c_str());
      }
      EXPECT_TRUE(left[0] == left[1]) << "stream: " << left[0].result << ", "
                                      << left[0].bytes.size() << " bytes; written whole: "
                                      << left[1].result << ", " << left[1].bytes.size();
      // Equal results alone could both be wrong, so the code is pinned too: a room of size - 1
      // fails by one byte, a room of size succeeds.
      EXPECT_EQ(left[1].result, room < size ? ARC_STREAM_FAILED : ARC_OK);
    }
  }
}

}  // namespace
}  // namespace unzip
