// archiveGetEntry: the global record, index bounds, attribute mapping,
// times, and the refusals of damaged entries.
#include <gtest/gtest.h>

#include <string>

#include "support/zip_forge.h"
#include "unit/unzip/reader_test_support.h"
#include "unzip/archive.h"

namespace unzip {
namespace {

using reader_test::fileTimeOf;
using reader_test::fileTimeOfUnix;
using reader_test::OpenArchive;
using zipforge::Archive;

// Opens `zip` in memory (the bytes live in the test) and reads entry 0.
struct EntryOf {
  // Members are initialised in declaration order, so the archive opens over bytes that are already
  // built. If opening fails there is no handle to ask, and the result comes from archiveLastResult
  // instead.
  explicit EntryOf(const Archive& zip) : bytes(zip.build()), archive(reader_test::openMemory(bytes)) {
    result = archive ? archiveGetEntry(archive.get(), 0, &entry) : archiveLastResult();
  }
  // Must stay declared before archive: the handle reads from this buffer, and reverse destruction
  // releases the handle while the buffer still exists.
  std::string bytes;
  OpenArchive archive;
  ArchiveEntry entry{};
  ArchiveResult result;
};

TEST(ArchiveGetEntry, GlobalRecordAndIndexBounds) {
  Archive zip;
  zip.add("a", "1");
  zip.add("b", "2");
  const std::string bytes = zip.build();
  OpenArchive archive(reader_test::openMemory(bytes));
  ASSERT_TRUE(archive);
  ArchiveEntry entry{};
  // A leftover character, so the empty name expected below proves that the call wrote the field.
  entry.name[0] = 'x';
  // Index -1 asks for the global record, whose index field carries the number of entries, here 2.
  ASSERT_EQ(archiveGetEntry(archive.get(), -1, &entry), ARC_OK);
  EXPECT_EQ(entry.index, 2);
  EXPECT_STREQ(entry.name, "");
  EXPECT_EQ(entry.attributes, 0u);
  EXPECT_EQ(entry.modificationTime, 0u);

  ASSERT_EQ(archiveGetEntry(archive.get(), 1, &entry), ARC_OK);
  EXPECT_EQ(entry.index, 1);
  EXPECT_STREQ(entry.name, "b");
  EXPECT_EQ(archiveGetEntry(archive.get(), 2, &entry), ARC_BAD_ARGUMENT) << "index = count";
  EXPECT_EQ(archiveLastResult(), ARC_BAD_ARGUMENT);
  // Of the two negative indexes tried, -1 has a meaning and -2 is refused like any index out of
  // range.
  EXPECT_EQ(archiveGetEntry(archive.get(), -2, &entry), ARC_BAD_ARGUMENT);
  EXPECT_STREQ(entry.name, "b") << "a failed request leaves the record alone";
  EXPECT_EQ(archiveGetEntry(archive.get(), 0, &entry), ARC_OK) << "the handle stays usable";
  EXPECT_STREQ(entry.name, "a");
}

TEST(ArchiveGetEntry, HandleChecks) {
  ArchiveEntry entry{};
  EXPECT_EQ(archiveGetEntry(nullptr, 0, &entry), ARC_BAD_ARGUMENT);
  // A non-null handle of the wrong kind gets its own code, distinct from the one for null. It must
  // be turned away before its null pointer is followed, and archiveClose must not free it, since
  // it is a local variable.
  ArchiveHandle stranger{2, nullptr};
  EXPECT_EQ(archiveGetEntry(&stranger, 0, &entry), ARC_WRONG_HANDLE);
  EXPECT_EQ(archiveExtractEntry(&stranger, 0, nullptr, 0, KIND_MEMORY), ARC_WRONG_HANDLE);
  EXPECT_EQ(archiveClose(&stranger), ARC_WRONG_HANDLE);
  EXPECT_EQ(archiveClose(nullptr), ARC_BAD_ARGUMENT);
}

TEST(ArchiveGetEntry, MapsExternalAttributes) {
  struct Case {
    const char* label;
    std::uint32_t external;
    std::uint32_t attributes;
  };
  // All expected values have 0x80 set. Read-only (0x01) follows the Unix owner-write bit in the
  // upper half: mode 0x81A4 has it and gives 0x80, 0x8124 lacks it and gives 0x81. A plain DOS
  // entry has no mode there, so 0x20 becomes 0x80 + 0x20 + 0x01 = 0xA1. Either the DOS bit or the
  // Unix file type is enough to mark a directory (0x10).
  const Case cases[] = {
      {"DOS file with the archive bit", 0x20, 0xA1},
      {"DOS directory", 0x10, 0x91},
      {"DOS hidden system read-only", 0x07, 0x87},
      {"Unix regular file 0644", 0x81A40000, 0x80},
      {"Unix read-only file 0444", 0x81240000, 0x81},
      {"Unix directory 0755 with the DOS bit", 0x41ED0010, 0x90},
      {"Unix directory 0755 without the DOS bit", 0x41ED0000, 0x90},
  };
  for (const Case& c : cases) {
    Archive zip;
    zip.add("x", "").externalAttributes = c.external;
    EntryOf read(zip);
    ASSERT_EQ(read.result, ARC_OK) << c.label;
    EXPECT_EQ(read.entry.attributes, c.attributes) << c.label;
  }
}

TEST(ArchiveGetEntry, TimesFromDosAndTheFirstExtendedTimestamp) {
  // Four different times, so each field of the result shows which source it was taken from.
  const port::FileTime dos = fileTimeOf(2013, 5, 4, 10, 20, 30);
  const port::FileTime t1 = fileTimeOfUnix(1500000000);
  const port::FileTime t2 = fileTimeOfUnix(1600000000);
  const port::FileTime t3 = fileTimeOfUnix(1700000000);
  struct Case {
    const char* label;
    std::string localExtra;
    port::FileTime modification, access, creation;
  };
  // Each time falls back to the DOS value on its own. Flag bits 1, 2 and 4 announce modification,
  // access and creation, and the values are packed in that order with absent ones skipped: flags 6
  // make the first value the access time. Flags 7 with a single value fill only the modification
  // time. A block declared one byte long holds just its flags, so the four bytes after it are not
  // taken as a time.
  const Case cases[] = {
      {"no extra field: the DOS value taken as UTC", "", dos, dos, dos},
      {"'UT' after a 300-byte block of another kind",
       zipforge::extraBlock(0x7855, std::string(300, 'u')) + zipforge::utBlock(1, {1500000000}),
       t1, dos, dos},
      {"'UT' with all three times",
       zipforge::utBlock(7, {1500000000, 1600000000, 1700000000}), t1, t2, t3},
      {"'UT' with access and creation only", zipforge::utBlock(6, {1600000000, 1700000000}),
       dos, t2, t3},
      {"only the first 'UT' block counts",
       zipforge::utBlock(1, {1500000000}) + zipforge::utBlock(1, {1700000000}), t1, dos, dos},
      {"flags announce more times than the block holds",
       zipforge::utBlock(7, {1500000000}), t1, dos, dos},
      {"block size says less than the field holds",
       zipforge::extraBlock(0x5455, std::string("\x03", 1)) + zipforge::le32(1500000000),
       dos, dos, dos},
      {"negative Unix time (1969)", zipforge::utBlock(1, {-86400}), fileTimeOfUnix(-86400), dos,
       dos},
      {"NTFS block is not read", zipforge::ntfsBlock(t1, t2, t3), dos, dos, dos},
  };
  for (const Case& c : cases) {
    Archive zip;
    zip.add("x", "data").localExtra = c.localExtra;
    // A time of 1234 seconds after 1970 matches no expected value, so reading the central block
    // would show at once.
    zip.entries[0].centralExtra = zipforge::utBlock(1, {1234});  // the central one is ignored
    EntryOf read(zip);
    ASSERT_EQ(read.result, ARC_OK) << c.label;
    EXPECT_EQ(read.entry.modificationTime, c.modification) << c.label;
    EXPECT_EQ(read.entry.accessTime, c.access) << c.label;
    EXPECT_EQ(read.entry.creationTime, c.creation) << c.label;
  }
}

TEST(ArchiveGetEntry, InvalidDosDateLeavesTimesZero) {
  Archive zip;
  // The bad date does not fail the entry: the call succeeds and all three times stay zero, since
  // no extended timestamp replaces them.
  zip.add("x", "data").dosDateTime = zipforge::dosDateTime(2013, 0, 4, 10, 20, 30);  // month 0
  EntryOf read(zip);
  ASSERT_EQ(read.result, ARC_OK);
  EXPECT_EQ(read.entry.modificationTime, 0u);
  EXPECT_EQ(read.entry.accessTime, 0u);
  EXPECT_EQ(read.entry.creationTime, 0u);
}

TEST(ArchiveGetEntry, RefusesDamagedEntries) {
  struct Case {
    const char* label;
    // The lambdas below capture nothing, which lets them convert to this plain function pointer.
    void (*breakIt)(Archive&);
    ArchiveResult result;
  };
  // A field set on the entry itself goes into both headers, while one set through local or central
  // changes that header alone. That separates values which are refused as such, like method 12,
  // from headers that contradict each other.
  const Case cases[] = {
      {"method 12 in both headers", [](Archive& z) { z.entries[0].method = 12; },
       ARC_ENTRY_CORRUPT},
      {"local CRC differs", [](Archive& z) { z.entries[0].local.crc = 7; }, ARC_ENTRY_CORRUPT},
      {"central signature wrong",
       [](Archive& z) { z.entries[0].central.signature = 0x02014b51; }, ARC_ENTRY_CORRUPT},
      {"name of 260 bytes is refused, not cut",
       [](Archive& z) { z.entries[0].name = std::string(260, 'n'); }, ARC_ENTRY_CORRUPT},
      {"name holding a NUL byte is refused, not cut at it",
       [](Archive& z) { z.entries[0].name = std::string("nul\0../x", 8); }, ARC_ENTRY_CORRUPT},
      {"local extra length runs past the source",
       [](Archive& z) {
         z.entries[0].local.extraLength = 60000;
         // Without a comment the source stays short, so 60000 bytes counted from the local header
         // end well past it and the failure is one of reading.
         z.comment.clear();
       },
       ARC_READ_FAILED},
  };
  for (const Case& c : cases) {
    Archive zip;
    zip.add("x", "data");
    // The damage has to be done before EntryOf is constructed, because that is where the archive
    // is built.
    c.breakIt(zip);
    EntryOf read(zip);
    EXPECT_EQ(read.result, c.result) << c.label;
  }
  // The other side of the limit: 259 bytes and the closing NUL make 260, while the 260-byte name
  // above is refused.
  Archive longest;
  longest.add(std::string(259, 'n'), "data");  // the longest name that fits
  EntryOf read(longest);
  ASSERT_EQ(read.result, ARC_OK);
  EXPECT_EQ(std::string(read.entry.name), std::string(259, 'n'));
}

TEST(ArchiveGetEntry, NamesAreTheStoredBytes) {
  Archive zip;
  // "目录\文件" in code page 936 with a 0x5C trail byte, and a UTF-8 flagged name.
  const std::string gbk = "\xC4\xBF\xC2\xBC\\\xCE\xC4\xBC\xFE/\x95\x5C.txt";
  zip.add(gbk, "1");
  // Flag 0x0800 marks the name as UTF-8. The first name has no such flag, yet both come back byte
  // for byte, with neither conversion nor a change of separators.
  zip.add("caf\xC3\xA9.txt", "2").flags = 0x0800;
  const std::string bytes = zip.build();
  OpenArchive archive(reader_test::openMemory(bytes));
  ArchiveEntry entry{};
  ASSERT_EQ(archiveGetEntry(archive.get(), 0, &entry), ARC_OK);
  EXPECT_EQ(std::string(entry.name), gbk);
  ASSERT_EQ(archiveGetEntry(archive.get(), 1, &entry), ARC_OK);
  EXPECT_EQ(std::string(entry.name), "caf\xC3\xA9.txt");
}

}  // namespace
}  // namespace unzip
