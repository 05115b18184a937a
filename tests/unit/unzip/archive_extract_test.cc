// archiveExtractEntry to a named file, onto a handle and into memory:
// directory creation under the root directory, refusals, time stamps, and
// the failures of damaged data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/scratch_dir.h"
#include "support/zip_forge.h"
#include "unit/port/port_test_util.h"
#include "unit/unzip/file_checks.h"
#include "unit/unzip/reader_test_support.h"
#include "unzip/archive.h"
#include "unzip/root_paths.h"

namespace unzip {
namespace {

using reader_test::fileContents;
using reader_test::fileTimeOf;
using reader_test::OpenArchive;
using reader_test::readThroughMemory;
using testing_support::ScratchDir;
using zipforge::Archive;

// Holds what an open in-memory archive depends on: the directory that relative targets resolve
// against and the bytes that the handle reads. Tests wrap the handle from open() in an
// OpenArchive, a local that is gone before these members are.
class ArchiveExtract : public ::testing::Test {
 protected:
  // Opens `zip` from memory with the scratch directory as the current (and
  // so the root) directory.
  unzip::ArchiveHandle* open(const Archive& zip) {
    // Kept in the fixture because the handle goes on reading from it. A second open() replaces
    // these bytes, so the earlier handle must be closed first, as the loop over damaged entries
    // does by scope.
    bytes_ = zip.build();
    return reader_test::openMemory(bytes_);
  }
  // Takes the target by value because archiveExtractEntry wants a pointer to writable characters.
  // The size argument is 0, as the name ends at its NUL.
  ArchiveResult extractTo(ArchiveHandle* handle, std::int32_t index, std::string target) {
    return archiveExtractEntry(handle, index, target.data(), 0, KIND_FILE_NAME);
  }

  // Declared before inScratch_, which needs its path. Destruction runs the other way round, so the
  // directory object outlives the one that made it current.
  ScratchDir scratch_;
  reader_test::ScopedCurrentDirectory inScratch_{scratch_.path()};
  std::string bytes_;
};

TEST_F(ArchiveExtract, RelativeTargetGetsItsDirectoriesAndTheEntryTimes) {
  Archive zip;
  const std::string text = reader_test::sampleText(40000);  // more than two output pieces
  // Mode 0644 has the owner-write bit; without it the file would come out read-only and the last
  // check would fail.
  zip.add("f.txt", text, zipforge::kDeflated).externalAttributes = 0x81A40000;  // Unix 0644
  zip.entries[0].dosDateTime = zipforge::dosDateTime(2013, 5, 4, 10, 20, 30);
  OpenArchive archive(open(zip));
  ASSERT_TRUE(archive);
  ASSERT_EQ(extractTo(archive.get(), 0, "out/sub/f.txt"), ARC_OK);
  EXPECT_TRUE(reader_test::isDirectory(scratch_.nativeChild("out")));
  EXPECT_EQ(fileContents(scratch_.nativeChild("out/sub/f.txt")), text);
  EXPECT_EQ(reader_test::modificationTimeOf(scratch_.nativeChild("out/sub/f.txt")),
            fileTimeOf(2013, 5, 4, 10, 20, 30));
  EXPECT_TRUE(reader_test::isWritable(scratch_.nativeChild("out/sub/f.txt")));
}

TEST_F(ArchiveExtract, AnInvalidDosTimeStampsNothing) {
  Archive zip;
  zip.add("f.txt", "data").externalAttributes = 0x81A40000;
  zip.entries[0].dosDateTime = zipforge::dosDateTime(2013, 5, 4, 24, 0, 0);  // hour 24
  OpenArchive archive(open(zip));
  // Lies between the entry's year, 2013, and the time of the run, so a newer stamp can only come
  // from the writing itself.
  const port::FileTime before = fileTimeOf(2020, 1, 1, 0, 0, 0);
  ASSERT_EQ(extractTo(archive.get(), 0, "f.txt"), ARC_OK);
  EXPECT_GT(reader_test::modificationTimeOf(scratch_.nativeChild("f.txt")), before)
      << "the file keeps the time of its writing";
}

TEST_F(ArchiveExtract, DosEntriesAreCreatedReadOnlyAndNotReplacedThen) {
  Archive zip;
  // No Unix mode is set, hence no owner-write bit, and that is what makes the extracted file
  // read-only.
  zip.add("f.txt", "first");  // DOS attributes 0x20: read-only on extraction
  OpenArchive archive(open(zip));
  ASSERT_EQ(extractTo(archive.get(), 0, "f.txt"), ARC_OK);
  EXPECT_FALSE(reader_test::isWritable(scratch_.nativeChild("f.txt")));
  // Windows refuses to create a file anew over a read-only one; Wine, run
  // as root here, goes by the Unix permissions and replaces it.
  if (!port_test::runningUnderWine()) {
    EXPECT_EQ(extractTo(archive.get(), 0, "f.txt"), ARC_FILE_OPEN_FAILED)
        << "an existing read-only file is not replaced";
  }
  // Holds in both environments, since a replacement would write the same entry again.
  EXPECT_EQ(fileContents(scratch_.nativeChild("f.txt")), "first");
}

TEST_F(ArchiveExtract, TargetsThatCannotBeCreated) {
  Archive zip;
  zip.add("f.txt", "data");
  OpenArchive archive(open(zip));
  // An absolute target gets no directories.
  EXPECT_EQ(extractTo(archive.get(), 0, scratch_.child("missing\\f.txt")), ARC_FILE_OPEN_FAILED);
  EXPECT_FALSE(reader_test::exists(scratch_.nativeChild("missing")));
  // Nor does a relative one that climbs.
  EXPECT_EQ(extractTo(archive.get(), 0, "up/../x/f.txt"), ARC_FILE_OPEN_FAILED);
  EXPECT_FALSE(reader_test::exists(scratch_.nativeChild("up")));
  EXPECT_EQ(extractTo(archive.get(), 0, std::string(260, 'n')), ARC_FILE_OPEN_FAILED);
  // Checks the three failures together: none of them left a file or a directory behind.
  EXPECT_EQ(scratch_.entryCount(), 0);
  EXPECT_EQ(extractTo(archive.get(), 0, "f.txt"), ARC_OK) << "the handle stays usable";
}

TEST_F(ArchiveExtract, DirectoryEntriesCreateTheirNameBelowTheRoot) {
  Archive zip;
  zip.addDirectory("d/e/");
  // Even the leading "a", which lies below the root, is not created: the path is judged as a whole
  // before any directory is made.
  zip.addDirectory("a/../b/");   // climbs: nothing created
  zip.addDirectory("/abs/");     // absolute: nothing created
  zip.addDirectory("C:x/");      // drive-relative: nothing created
  zip.addDirectory("\xC4\xBF\x95\x5C/");  // "目" and a character with trail byte 0x5C
  OpenArchive archive(open(zip));
  // All five calls return ARC_OK, including the three that create nothing, so the result does not
  // tell a caller whether the directory exists.
  for (std::int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(extractTo(archive.get(), i, "ignored-target"), ARC_OK) << i;
  }
  EXPECT_TRUE(reader_test::isDirectory(scratch_.nativeChild("d/e")));
  // Checked through the port: code page 936 names need the A functions.
  EXPECT_TRUE(port::current().pathExists(scratch_.child("\xC4\xBF\x95\x5C").c_str()))
      << "the 0x5C trail byte is not a separator";
  EXPECT_FALSE(reader_test::exists(scratch_.nativeChild("ignored-target")));
  // Counts the top level only: e is inside d and adds nothing.
  EXPECT_EQ(scratch_.entryCount(), 2) << "only d and the double-byte directory";

  // An invalid handle is enough here, because a directory entry has no data to write to it.
  port::FileHandle handle = port::kInvalidHandle;
  EXPECT_EQ(archiveExtractEntry(archive.get(), 0, &handle, 0, KIND_HANDLE), ARC_OK)
      << "a directory onto a handle does nothing";
}

// Which relative paths get directories below the root: by characters, so a
// double-byte character whose trail byte is '.', ':' or '/' is neither part
// of a climb, nor a drive's colon, nor a separator.
TEST(StaysBelowRoot, ReadsThePathByCharacters) {
  // In "\x81../b" the lead byte takes the first '.', leaving a single one, so the path stays. In
  // "\x81.../b" two dots remain before the slash and it counts as a climb, although they do not
  // begin the component. A colon after a plain letter is refused, while in "\x81:b" it is a trail
  // byte and passes.
  const struct {
    const char* path;
    bool stays;
  } cases[] = {
      {"a/b", true},          {"a\\b", true},      {"\x81../b", true},   // 81 2E: one '.' after it
      {"\x81:b", true},       {"\x81\\../b", false},  // 81 5C, then a real "../"
      {"../b", false},        {"a/../b", false},   {"a\\..\\b", false},  {"\x81.../b", false},
      {"/b", false},          {"\\b", false},      {"C:b", false},      {"a:b", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(staysBelowRoot(c.path, std::strlen(c.path)), c.stays) << c.path;
  }
}

TEST_F(ArchiveExtract, OntoAHandleAtItsCurrentPosition) {
  Archive zip;
  zip.add("a", "first,");
  zip.add("b", reader_test::sampleText(20000), zipforge::kDeflated);
  OpenArchive archive(open(zip));
  const std::string path = scratch_.child("joined");
  // One handle serves both entries. Extraction has to write at the current position and neither
  // rewind nor close, or the joined text would not come out in order.
  port::FileHandle out = port::current().createForWrite(path.c_str(), port::kAttrNormal);
  ASSERT_NE(out, port::kInvalidHandle);
  EXPECT_EQ(archiveExtractEntry(archive.get(), 0, &out, 0, KIND_HANDLE), ARC_OK);
  EXPECT_EQ(archiveExtractEntry(archive.get(), 1, &out, 0, KIND_HANDLE), ARC_OK);
  std::uint32_t written = 0;
  EXPECT_TRUE(port::current().write(out, "!", 1, &written)) << "the handle stays open";
  // Closed by the test, which owns the handle, before the file is read back.
  port::current().close(out);
  EXPECT_EQ(fileContents(scratch_.nativeChild("joined")),
            "first," + reader_test::sampleText(20000) + "!");
}

TEST_F(ArchiveExtract, DamagedDataFailAndKeepWhatWasWrittenWithoutTimes) {
  const std::string text = reader_test::sampleText(50000);
  struct Case {
    const char* label;
    void (*breakIt)(zipforge::Entry&);
    ArchiveResult result;
    // A lower bound, not an exact size: the check below accepts more, provided that it is a prefix
    // of the text.
    std::size_t written;  // bytes the output keeps
  };
  // Output goes out in pieces of 16384 bytes. The stream that ends after 20,000 bytes therefore
  // surely leaves one full piece, and the remaining 3616 are not counted on. A wrong CRC-32 shows
  // only once all the data has passed, so all 50000 bytes are already in the file.
  const Case cases[] = {
      {"wrong CRC-32 in both headers, good data",
       [](zipforge::Entry& e) { e.central.crc = e.local.crc = 0xDEADBEEF; }, ARC_STREAM_FAILED,
       50000},
      {"deflate stream cut in half",
       [](zipforge::Entry& e) {
         const std::string full = zipforge::deflateRaw(e.data);
         e.rawData = full.substr(0, full.size() / 2);
       },
       ARC_STREAM_FAILED, 0},
      {"deflate stream that ends early (first 20,000 bytes)",
       [](zipforge::Entry& e) { e.rawData = zipforge::deflateRaw(e.data.substr(0, 20000)); },
       ARC_STREAM_FAILED, 16384},
      {"local header disagrees", [](zipforge::Entry& e) { e.local.uncompressedSize = 1; },
       ARC_ENTRY_CORRUPT, 0},
  };
  for (const Case& c : cases) {
    Archive zip;
    c.breakIt(zip.add("f", text, zipforge::kDeflated));
    zip.entries[0].externalAttributes = 0x81A40000;
    OpenArchive archive(open(zip));
    // The case's position in the array gives each one its own file, so no output hides another's.
    const std::string target = std::string("out-") + std::to_string(&c - cases);
    EXPECT_EQ(extractTo(archive.get(), 0, target), c.result) << c.label;
    const std::string native = scratch_.nativeChild(target);
    // Disagreeing headers are noticed before the output is created, unlike the stream failures,
    // which leave a file.
    if (c.result == ARC_ENTRY_CORRUPT) {
      EXPECT_FALSE(reader_test::exists(native)) << c.label;
      continue;
    }
    const std::string kept = fileContents(native);
    EXPECT_GE(kept.size(), c.written) << c.label;
    EXPECT_EQ(text.compare(0, kept.size(), kept), 0) << c.label;
    EXPECT_NE(reader_test::modificationTimeOf(native), fileTimeOf(2013, 5, 4, 10, 20, 30))
        << c.label << ": no time stamps after a failure";
  }
}

TEST_F(ArchiveExtract, IntoMemoryPieceByPiece) {
  Archive zip;
  const std::string text25 = "twenty-five bytes of text";
  zip.add("25", text25, zipforge::kDeflated);
  zip.add("10", "ten bytes!");
  OpenArchive archive(open(zip));

  // The 25 bytes arrive as 10, 10 and 5, each with ARC_MORE_DATA, and a fourth call reports
  // ARC_OK. A short piece is thus not yet the end of the entry.
  const auto read = readThroughMemory(archive.get(), 0, 10, 25);
  EXPECT_EQ(read.codes, (std::vector<ArchiveResult>{ARC_MORE_DATA, ARC_MORE_DATA, ARC_MORE_DATA,
                                                    ARC_OK}));
  EXPECT_EQ(read.data, text25);

  const auto exact = readThroughMemory(archive.get(), 1, 10, 10);
  EXPECT_EQ(exact.codes, (std::vector<ArchiveResult>{ARC_MORE_DATA, ARC_OK}))
      << "an entry that fits exactly takes a second call";
  EXPECT_EQ(exact.data, "ten bytes!");
}

TEST_F(ArchiveExtract, IntoMemoryRestartsAfterAnotherCall) {
  Archive zip;
  zip.add("a", "0123456789", zipforge::kDeflated);
  OpenArchive archive(open(zip));
  char piece[4] = {};
  // Takes 4 of the 10 bytes, leaving the entry open in the handle; an unbroken next call would go
  // on at "4".
  ASSERT_EQ(archiveExtractEntry(archive.get(), 0, piece, 4, KIND_MEMORY), ARC_MORE_DATA);
  ArchiveEntry entry{};
  ASSERT_EQ(archiveGetEntry(archive.get(), 0, &entry), ARC_OK);  // closes the open entry
  ASSERT_EQ(archiveExtractEntry(archive.get(), 0, piece, 4, KIND_MEMORY), ARC_MORE_DATA);
  EXPECT_EQ(std::string(piece, 4), "0123") << "started again from the first byte";
}

TEST_F(ArchiveExtract, IntoMemoryFailures) {
  Archive zip;
  // Both headers get the same wrong checksum, here and on the next line, so they agree with each
  // other and the mismatch appears only after the data is read.
  zip.add("crc", "good data, wrong checksum").local.crc = 1;
  zip.entries[0].central.crc = 1;
  zip.add("corrupt", "abc").local.method = 8;  // local header disagrees
  // The headers promise 12 bytes but only 6 are stored, so the data runs out early.
  zip.add("short", "stored bytes").rawData = "stored";
  OpenArchive archive(open(zip));
  // The buffer has room for all 25 bytes, yet the first call still returns ARC_MORE_DATA and the
  // bad checksum surfaces in the second. Data received before ARC_OK is not yet verified.
  auto crc = readThroughMemory(archive.get(), 0, 100, 25);
  EXPECT_EQ(crc.codes, (std::vector<ArchiveResult>{ARC_MORE_DATA, ARC_INFLATE_FAILED}))
      << "a CRC-32 mismatch fails the call that finishes the entry";
  // Disagreeing headers give ARC_INFLATE_FAILED when reading into memory, where extraction to a
  // file gives ARC_ENTRY_CORRUPT.
  EXPECT_EQ(readThroughMemory(archive.get(), 1, 100, 3).codes,
            std::vector<ArchiveResult>{ARC_INFLATE_FAILED});
  EXPECT_EQ(readThroughMemory(archive.get(), 2, 100, 12).codes,
            std::vector<ArchiveResult>{ARC_INFLATE_FAILED});
  char piece[4];
  // The archive has three entries, so 3 is the first index out of range.
  EXPECT_EQ(archiveExtractEntry(archive.get(), 3, piece, 4, KIND_MEMORY), ARC_BAD_ARGUMENT);
  // Index -1 stands for the global record in archiveGetEntry but has no meaning for extraction.
  EXPECT_EQ(archiveExtractEntry(archive.get(), -1, piece, 4, KIND_MEMORY), ARC_BAD_ARGUMENT);
  // A buffer of size zero could never make progress, so it is refused instead of returning
  // ARC_MORE_DATA forever.
  EXPECT_EQ(archiveExtractEntry(archive.get(), 0, piece, 0, KIND_MEMORY), ARC_BAD_ARGUMENT);
  EXPECT_EQ(archiveExtractEntry(archive.get(), 0, piece, 4, 4), ARC_BAD_ARGUMENT);
  EXPECT_EQ(archiveExtractEntry(archive.get(), 0, nullptr, 0, KIND_FILE_NAME), ARC_BAD_ARGUMENT);
}

}  // namespace
}  // namespace unzip
