// archiveOpen and archiveClose over the three source kinds, with and without
// data before the archive, and their refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "port/fault_port.h"
#include "support/scratch_dir.h"
#include "support/zip_forge.h"
#include "unit/port/port_test_util.h"
#include "unit/unzip/file_checks.h"
#include "unit/unzip/reader_test_support.h"
#include "unzip/archive.h"

namespace unzip {
namespace {

using reader_test::OpenArchive;
using testing_support::ScratchDir;
using zipforge::Archive;

// Two entries, one with an extended timestamp, as a maker's tool writes them.
Archive sampleArchive() {
  Archive zip;
  zip.addDirectory("docs/");
  // The flag value 3 marks both a modification and an access time as present, in that order. The
  // two differ by 100,000,000 seconds, so a reader that mixes them up gives a different text in
  // describe.
  zip.add("docs/a.txt", reader_test::sampleText(3000), zipforge::kDeflated).localExtra =
      zipforge::utBlock(3, {1500000000, 1600000000});
  return zip;
}

// Reads every entry's record and data; the same for every source of the
// same archive.
std::string describe(ArchiveHandle* handle) {
  std::string text;
  ArchiveEntry entry{};
  // No entry count is needed: the loop ends at the first index archiveGetEntry refuses, one past
  // the last entry in a readable archive. An empty archive refuses index 0 and gives an empty
  // text.
  for (std::int32_t i = 0; archiveGetEntry(handle, i, &entry) == ARC_OK; ++i) {
    text += std::string(entry.name) + " " + std::to_string(entry.attributes) + " " +
            std::to_string(entry.modificationTime) + " " + std::to_string(entry.accessTime) +
            " " + reader_test::readThroughMemory(handle, i, 1000, entry.uncompressedSize).data +
            "\n";
  }
  return text;
}

TEST(ArchiveOpen, EverySourceKindReadsTheSameWithOrWithoutAPrefix) {
  // Declared first so that it is destroyed last, after the archives that read from its files.
  ScratchDir scratch;
  const Archive plain = sampleArchive();
  const std::string plainBytes = plain.build();
  OpenArchive reference(reader_test::openMemory(plainBytes));
  ASSERT_TRUE(reference);
  const std::string expected = describe(reference.get());
  // Equal texts alone would also result if every source ignored the extra field. Finding the
  // second timestamp in the reference shows that it was read, so the comparisons below cover it
  // too.
  ASSERT_NE(expected.find(std::to_string(reader_test::fileTimeOfUnix(1600000000))),
            std::string::npos);

  Archive prefixed = sampleArchive();
  // The records keep offsets that count from the archive's own start, so the reader has to work
  // out the shift of 1,000 bytes for itself.
  prefixed.prefix.assign(1000, 'S');  // a self-extractor stub
  const std::string bytes = prefixed.build();
  const std::string path = scratch.child("prefixed.zip");
  ASSERT_TRUE(zipforge::writeFile(scratch.nativeChild("prefixed.zip"), bytes));

  OpenArchive fromMemory(reader_test::openMemory(bytes));
  OpenArchive fromName(reader_test::openFile(path));
  port::FileHandle callers = port::current().openForRead(path.c_str());
  ASSERT_NE(callers, port::kInvalidHandle);
  // For KIND_HANDLE the source argument is the address of the handle, and the length is passed as
  // 0.
  OpenArchive fromHandle(archiveOpen(&callers, 0, KIND_HANDLE));
  for (const OpenArchive* archive : {&fromMemory, &fromName, &fromHandle}) {
    ASSERT_TRUE(*archive);
    EXPECT_EQ(describe(archive->get()), expected);
  }
  // The caller's handle stays the caller's and open. (A duplicate shares the
  // file position with it, so the position has moved.)
  EXPECT_TRUE(port::current().seek(callers, 0, port::SeekOrigin::kStart, nullptr));
  char first = 0;
  std::uint32_t got = 0;
  // fromHandle is still open here, so this read shows that both handles work side by side. Byte 0
  // of the file is the first byte of the prefix, hence 'S'.
  EXPECT_TRUE(port::current().read(callers, &first, 1, &got));
  EXPECT_EQ(first, 'S');
  port::current().close(callers);
}

TEST(ArchiveOpen, HandlePositionedAfterOtherDataSearchesFromThere) {
  ScratchDir scratch;
  // An archive inside a bigger file whose tail is not part of it: the
  // handle is positioned at the archive's first byte and the file ends
  // with the archive.
  Archive zip = sampleArchive();
  zip.prefix.assign(5000, 'x');
  const std::string path = scratch.child("embedded.bin");
  ASSERT_TRUE(zipforge::writeFile(scratch.nativeChild("embedded.bin"), zip.build()));
  port::FileHandle callers = port::current().openForRead(path.c_str());
  // The position has to be set before archiveOpen, which takes it as the start of the range to
  // search.
  ASSERT_TRUE(port::current().seek(callers, 5000, port::SeekOrigin::kStart, nullptr));
  OpenArchive archive(archiveOpen(&callers, 0, KIND_HANDLE));
  // Closed before any entry is read, so everything describe gets below comes through the reader's
  // own duplicate.
  port::current().close(callers);
  ASSERT_TRUE(archive);
  const std::string plainBytes = sampleArchive().build();
  OpenArchive reference(reader_test::openMemory(plainBytes));
  EXPECT_EQ(describe(archive.get()), describe(reference.get()));
}

TEST(ArchiveOpen, EmptyArchiveOnlyAfterOtherData) {
  Archive empty;
  const std::string atZero = empty.build();
  // With no entries and no prefix the end record lies at position 0, which the search treats as no
  // record found. The 100 bytes put in front below are all that changes the outcome.
  EXPECT_EQ(reader_test::openMemory(atZero), nullptr);
  EXPECT_EQ(archiveLastResult(), ARC_ENTRY_CORRUPT);

  empty.prefix.assign(100, 'p');
  const std::string afterPrefix = empty.build();
  OpenArchive archive(reader_test::openMemory(afterPrefix));
  ASSERT_TRUE(archive);
  ArchiveEntry entry{};
  // Index -1 is accepted even when there are no entries, while 0, the first index of a real entry,
  // is already out of range.
  ASSERT_EQ(archiveGetEntry(archive.get(), -1, &entry), ARC_OK);
  EXPECT_EQ(entry.index, 0);
  EXPECT_EQ(archiveGetEntry(archive.get(), 0, &entry), ARC_BAD_ARGUMENT);
}

TEST(ArchiveOpen, Refusals) {
  const std::string bytes = sampleArchive().build();
  EXPECT_EQ(archiveOpen("no-such-archive.zip", 0, KIND_FILE_NAME), nullptr);
  EXPECT_EQ(archiveLastResult(), ARC_FILE_OPEN_FAILED);
  // The bytes are a good archive, so only the source kind 4 can be the cause of the refusal.
  EXPECT_EQ(archiveOpen(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 4), nullptr);
  EXPECT_EQ(archiveLastResult(), ARC_BAD_ARGUMENT);
  EXPECT_EQ(archiveOpen(nullptr, 0, KIND_FILE_NAME), nullptr);
  EXPECT_EQ(archiveLastResult(), ARC_BAD_ARGUMENT);
  // Long enough to be searched in several windows, none of which holds an end record's signature.
  const std::string notZip(5000, 'z');
  EXPECT_EQ(reader_test::openMemory(notZip), nullptr);
  EXPECT_EQ(archiveLastResult(), ARC_ENTRY_CORRUPT);
  EXPECT_EQ(reader_test::openMemory(""), nullptr);
}

TEST(ArchiveOpen, HandleFailuresFromAFaultPort) {
  ScratchDir scratch;
  const std::string path = scratch.child("a.zip");
  ASSERT_TRUE(zipforge::writeFile(scratch.nativeChild("a.zip"), sampleArchive().build()));
  // Opened before the fault port is in place, so this handle is not in its count and
  // openHandleCount can be expected to fall to 0 below.
  port::FileHandle callers = port::current().openForRead(path.c_str());
  port::FaultPort faults(port::current());
  port::ScopedPortOverride use(faults);

  // Faults are set by call number: the count so far plus 1 is the next call, whatever calls came
  // before.
  faults.failCall(port::CallKind::kDuplicate, faults.calls(port::CallKind::kDuplicate) + 1);
  EXPECT_EQ(archiveOpen(&callers, 0, KIND_HANDLE), nullptr);
  EXPECT_EQ(archiveLastResult(), ARC_HANDLE_COPY_FAILED);

  // Without this the duplicate could not be relied on to succeed, and the open has to get past it
  // to reach its first read.
  faults.clearFaults();
  faults.failFrom(port::CallKind::kRead, faults.calls(port::CallKind::kRead) + 1);
  EXPECT_EQ(archiveOpen(&callers, 0, KIND_HANDLE), nullptr);
  EXPECT_EQ(archiveLastResult(), ARC_READ_FAILED);
  EXPECT_EQ(faults.openHandleCount(), 0u) << "the duplicate is closed on failure";
  port::current().close(callers);
}

// A file opened by name is the reader's alone: an entry's input pieces follow
// each other without a move between them. A caller's handle shares its file
// position with the reader's duplicate, so there the reader moves before
// every piece, however the caller moved the handle in between.
TEST(ArchiveOpen, FilePositionIsTrustedOnlyWhenNoOneElseMovesIt) {
  ScratchDir scratch;
  // Noise hardly shrinks when deflated: about 100,000 bytes in input pieces of 16,384 make six
  // full ones and a partial seventh. Text would shrink to fewer pieces and leave less to count.
  const std::string data = reader_test::noisyBytes(100000);  // about seven input pieces
  Archive zip;
  zip.add("big", data, zipforge::kDeflated);
  const std::string path = scratch.child("big.zip");
  ASSERT_TRUE(zipforge::writeFile(scratch.nativeChild("big.zip"), zip.build()));
  port::FaultPort counting(port::current());
  port::ScopedPortOverride use(counting);

  OpenArchive byName(reader_test::openFile(path));
  ASSERT_TRUE(byName);
  ArchiveEntry entry{};
  ASSERT_EQ(archiveGetEntry(byName.get(), 0, &entry), ARC_OK);
  // Taken after opening and archiveGetEntry, so that their own moves stay out of the difference.
  const std::uint32_t seeksBefore = counting.calls(port::CallKind::kSeek);
  EXPECT_EQ(reader_test::readThroughMemory(byName.get(), 0, 30000, entry.uncompressedSize).data,
            data);
  // A move before every input piece would give about eight here: one for the local header and
  // seven for the pieces.
  EXPECT_EQ(counting.calls(port::CallKind::kSeek) - seeksBefore, 2u)
      << "the local header, then the first piece; the others follow on";

  port::FileHandle callers = port::current().openForRead(path.c_str());
  OpenArchive byHandle(archiveOpen(&callers, 0, KIND_HANDLE));
  ASSERT_TRUE(byHandle);
  std::string read;
  std::string piece(1000, '\0');
  // 100,000 is an exact multiple of 1,000, so the hundredth piece must still come with
  // ARC_MORE_DATA to be appended; the call after it ends the loop.
  while (archiveExtractEntry(byHandle.get(), 0, piece.data(), 1000, KIND_MEMORY) ==
         ARC_MORE_DATA) {
    read.append(piece, 0, std::min<std::size_t>(1000, data.size() - read.size()));
    // Sends the shared position back to the file's first byte after each piece. A reader that
    // simply read on would inflate the local header's bytes as if they were entry data.
    ASSERT_TRUE(port::current().seek(callers, 0, port::SeekOrigin::kStart, nullptr));
  }
  EXPECT_EQ(read, data);
  port::current().close(callers);
}

TEST(ArchiveOpen, APipeIsNotSeekable) {
  port_test::Pipe pipe;
  ASSERT_TRUE(port_test::makePipe(&pipe));
  EXPECT_EQ(archiveOpen(&pipe.readEnd, 0, KIND_HANDLE), nullptr);
  EXPECT_EQ(archiveLastResult(), ARC_NOT_SEEKABLE);
  // A refused open leaves the handle with the caller, so the test closes both ends itself.
  port::current().close(pipe.readEnd);
  port::current().close(pipe.writeEnd);
}

TEST(ArchiveOpen, RootDirectoryIsFixedAtOpening) {
  ScratchDir first;
  ScratchDir second;
  Archive zip;
  zip.addDirectory("made/");
  const std::string bytes = zip.build();
  reader_test::ScopedCurrentDirectory inFirst(first.path());
  OpenArchive archive(reader_test::openMemory(bytes));
  // The current directory changes between opening and extracting, so the two scratch directories
  // tell which moment decides where the entry goes.
  reader_test::ScopedCurrentDirectory inSecond(second.path());
  std::string target = "x";
  // The directory is expected under the entry's own name, made, and not under the target's name.
  ASSERT_EQ(archiveExtractEntry(archive.get(), 0, target.data(), 0, KIND_FILE_NAME), ARC_OK);
  EXPECT_TRUE(reader_test::isDirectory(first.nativeChild("made")));
  EXPECT_EQ(second.entryCount(), 0);
}

}  // namespace
}  // namespace unzip
