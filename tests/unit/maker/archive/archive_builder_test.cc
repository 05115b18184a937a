// The archive builder: what it writes passes the checker and reads back
// through the setup's own reader; the thread count does not change a byte;
// failures name the entry or the file and the system's reason.
#include "maker/archive/archive_builder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "maker/archive/archive_check.h"
#include "maker/files/file_bytes.h"
#include "port/fault_port.h"
#include "support/scratch_dir.h"
#include "support/zip_forge.h"
#include "unzip/archive.h"

namespace {

using maker::ArchiveItem;
using testing_support::ScratchDir;

// The values are taken as UTC, so the results do not depend on the machine's time zone. A failed
// conversion is reported by EXPECT_TRUE, since ASSERT_TRUE cannot be used in a function that
// returns a value.
port::FileTime fileTime(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                        std::uint16_t hour, std::uint16_t minute, std::uint16_t second) {
  port::FileTime time = 0;
  EXPECT_TRUE(port::utcTimeToFileTime({year, month, day, hour, minute, second, 0}, &time));
  return time;
}

maker::ContentSource bytes(const std::string& content) { return maker::contentOf(content); }

std::vector<ArchiveItem> smallProduct() {
  const port::FileTime may4 = fileTime(2013, 5, 4, 10, 20, 31);  // odd second: DOS keeps 30
  // FileTime counts units of 100 nanoseconds, so 10000000 is one second: the three times end in
  // :31, :32 and :30.
  const maker::EntryTimes times{may4, may4 + 10000000, may4 - 10000000};
  // A null source marks a folder, whose name ends with '/'. The order matters: the reader is asked
  // for entries by the same index, and the failure test replaces the content of item 3. The last
  // item contains a zero byte, so its length is given explicitly.
  return {
      {"Bin/", times, nullptr},
      {"Bin/Kelvoro.exe", times, bytes(std::string(70000, 'K') + "end")},
      {"Docs/", times, nullptr},
      {"Docs/\xCB\xB5\xC3\xF7 v2.txt", times, bytes("GBK name with a space")},  // "说明 v2.txt"
      {"random.bin", times, bytes(std::string("\x01\xF3\x9A\x00\x7E", 5))},
  };
}

// `size` bytes of text-like lines and runs of noise, the same on every run.
std::string mixedBytes(std::size_t size, std::uint32_t seed) {
  static const char* const kWords[] = {"setup ", "archive ", "entry ", "folder ", "window ",
                                       "product ", "stream ", "\n"};
  std::string out;
  std::uint32_t state = seed;
  // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on every platform. The
  // callers take the high bits, because the low bits of such a generator repeat after short
  // periods.
  auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  while (out.size() < size) {
    // The top four bits give 0 to 15, so about 5 runs in 16 are noise and the others are words.
    if ((next() >> 28) < 5) {
      // A run of noise has 0 to 4095 bytes. The count is drawn once, before the loop draws its
      // bytes.
      for (std::uint32_t i = next() >> 20; i-- > 0;) out.push_back(static_cast<char>(next() >> 24));
    } else {
      // Up to 1023 words; the top three bits give 0 to 7, one for each of the eight words.
      for (std::uint32_t i = next() >> 22; i-- > 0;) out += kWords[next() >> 29];
    }
  }
  // The last run usually goes past the size, so it is cut to give the exact length.
  out.resize(size);
  return out;
}

// smallProduct with larger files of mixed data around it: several entries
// bigger than the builder's pieces, one larger than its memory window.
std::vector<ArchiveItem> mixedProduct() {
  std::vector<ArchiveItem> items = smallProduct();
  const maker::EntryTimes times = items[0].times;
  items.push_back({"Data/", times, nullptr});
  for (std::uint32_t i = 0; i < 6; ++i) {
    // The sizes are 16384, 65537, 262146, 1048579, 4194308 and 16389 bytes: the shift returns to
    // 14 at i = 5, and adding i keeps the last five off round sizes. Each part has its own seed.
    // Changing either one changes the digest checked below.
    items.push_back({"Data/part" + std::to_string(i) + ".bin", times,
                     bytes(mixedBytes((std::size_t{1} << (14 + 2 * (i % 5))) + i, i + 1))});
  }
  items.push_back({"Data/one.txt", times, bytes("1")});
  return items;
}

// Builds the archive in the scratch folder and returns the file's bytes. A failure is recorded but
// does not stop the caller, which may then get an empty string.
std::string built(const std::vector<ArchiveItem>& items, unsigned threads, ScratchDir& dir,
                  const std::string& name,
                  std::size_t memoryWindow = maker::BuildOptions{}.memoryWindow) {
  maker::BuildOptions options;
  options.threads = threads;
  options.memoryWindow = memoryWindow;
  std::string error, out;
  EXPECT_TRUE(maker::buildArchive(dir.child(name).c_str(), items, options, &error)) << error;
  EXPECT_TRUE(maker::readFileBytes(dir.child(name), &out, &error)) << error;
  return out;
}

TEST(ArchiveBuilder, WritesAnArchiveThatPassesTheCheckAndReadsBack) {
  ScratchDir dir;
  const std::vector<ArchiveItem> items = smallProduct();
  const std::string archive = built(items, 3, dir, "product.zip");
  const std::vector<std::string> failures = maker::checkProductArchive(
      reinterpret_cast<const std::uint8_t*>(archive.data()), archive.size());
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(failures.empty()) << failures.front();

  const std::string path = dir.child("product.zip");
  unzip::ArchiveHandle* handle = unzip::archiveOpen(path.c_str(), 0, unzip::KIND_FILE_NAME);
  ASSERT_NE(nullptr, handle);
  unzip::ArchiveEntry entry{};
  // Index -1 asks about the archive as a whole, and entry.index then holds the number of entries,
  // which bounds the loop below.
  ASSERT_EQ(unzip::ARC_OK, unzip::archiveGetEntry(handle, -1, &entry));
  ASSERT_EQ(static_cast<std::int32_t>(items.size()), entry.index);
  // DOS time counts seconds in steps of two, so the :31 given to the builder comes back as :30.
  const port::FileTime dosSecond = fileTime(2013, 5, 4, 10, 20, 30);
  for (std::int32_t i = 0; i < entry.index; ++i) {
    const ArchiveItem& item = items[static_cast<std::size_t>(i)];
    unzip::ArchiveEntry got{};
    ASSERT_EQ(unzip::ARC_OK, unzip::archiveGetEntry(handle, i, &got)) << item.name;
    EXPECT_EQ(item.name, got.name);
    // The folder attribute must be set exactly for the items without content.
    EXPECT_EQ(item.content == nullptr, (got.attributes & port::kAttrDirectory) != 0) << item.name;
    EXPECT_EQ(dosSecond, got.modificationTime) << item.name;
    if (item.content == nullptr) continue;
    std::string expected, ignored;
    ASSERT_TRUE(maker::wholeContent(item.content, &expected, &ignored));
    ASSERT_EQ(expected.size(), got.uncompressedSize) << item.name;
    std::string content(expected.size(), '\0');
    // The buffer is exactly as large as the entry, so the first call fills it and still reports
    // more data. The second call finds the end and returns ARC_OK. The comparison comes after
    // both, so it would also show whether the second call changed the buffer.
    EXPECT_EQ(unzip::ARC_MORE_DATA,
              unzip::archiveExtractEntry(handle, i, content.data(),
                                         static_cast<std::uint32_t>(content.size()),
                                         unzip::KIND_MEMORY));
    EXPECT_EQ(unzip::ARC_OK, unzip::archiveExtractEntry(handle, i, content.data(),
                                                        static_cast<std::uint32_t>(content.size()),
                                                        unzip::KIND_MEMORY));
    // Comparing inside EXPECT_TRUE keeps a failure's message to the entry's name instead of
    // printing 70,003 bytes.
    EXPECT_TRUE(expected == content) << item.name;
  }
  EXPECT_EQ(unzip::ARC_OK, unzip::archiveClose(handle));
}

// The digest (zlib's CRC-32 and the length) of what the builder wrote for
// mixedProduct when it read each file whole and deflated it in one call.
// Streaming in pieces, on any number of threads, with a memory window
// smaller than a piece (entries ahead of the writer wait, the one it is at
// streams with its header written again) must not change a byte.
TEST(ArchiveBuilder, WritesTheBytesOfTheWholeFileBuilderWhateverTheThreadsAndWindow) {
  struct Case {
    unsigned threads;
    std::size_t memoryWindow;
  };
  // A window of 64 << 10 is 65536 bytes, one less than Data/part1.bin, so entries just above the
  // window and far above it are both covered. The single thread with the default window is the
  // plain case.
  const Case cases[] = {{1, maker::BuildOptions{}.memoryWindow}, {2, 64 << 10}, {8, 64 << 10},
                        {8, maker::BuildOptions{}.memoryWindow}};
  ScratchDir dir;
  const std::vector<ArchiveItem> items = mixedProduct();
  for (const Case& c : cases) {
    const std::string archive = built(items, c.threads, dir, "mixed.zip", c.memoryWindow);
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(archive.data()),
                           static_cast<uInt>(archive.size()));
    // The number depends on mixedProduct's names, times, sizes, seeds and order, and on the
    // deflater and its settings. A deliberate change to one of these needs a new value here and
    // for the length below.
    EXPECT_EQ(0xDA223C53u, crc) << c.threads << " threads, window " << c.memoryWindow;
    EXPECT_EQ(1988559u, archive.size()) << c.threads << " threads, window " << c.memoryWindow;
  }
}

TEST(ArchiveBuilder, DosTimeIsTheUtcCalendarValueClampedToTheDosRange) {
  EXPECT_EQ(zipforge::dosDateTime(2013, 5, 4, 10, 20, 30),
            maker::dosDateTimeOf(fileTime(2013, 5, 4, 10, 20, 31)));
  // One second before the range begins, the time becomes its first moment.
  EXPECT_EQ(zipforge::dosDateTime(1980, 1, 1, 0, 0, 0),
            maker::dosDateTimeOf(fileTime(1979, 12, 31, 23, 59, 59)));
  // The year is stored as seven bits counted from 1980, so 2107 is the last one. The last second
  // is 58 because of the two-second steps.
  EXPECT_EQ(zipforge::dosDateTime(2107, 12, 31, 23, 59, 58),
            maker::dosDateTimeOf(fileTime(2200, 1, 1, 0, 0, 0)));
}

TEST(ArchiveBuilder, FailuresNameTheEntryOrTheFileAndTheReason) {
  ScratchDir dir;
  std::vector<ArchiveItem> items = smallProduct();
  const std::string path = dir.child("product.zip");
  std::string error;

  // This source fails without giving the sink a byte. Its text names a file that is not among the
  // items, so finding it in the error shows that the source's own reason is passed on.
  items[3].content = [](const maker::ContentSink&, std::string* why) {
    *why = "cannot read Docs/notes.txt";
    return false;
  };
  EXPECT_FALSE(maker::buildArchive(path.c_str(), items, {}, &error));
  EXPECT_NE(std::string::npos, error.find("cannot read Docs/notes.txt")) << error;

  // The failing source has to be replaced, or the build would stop there again and not because of
  // the write.
  items = smallProduct();
  port::FaultPort faulty(port::current());
  faulty.failCall(port::CallKind::kWrite, 2);  // the disk fills at the second write
  {
    // The faulty port is in force for this block only; the checks after it run on the port that
    // was current before.
    port::ScopedPortOverride use(faulty);
    EXPECT_FALSE(maker::buildArchive(path.c_str(), items, {}, &error));
  }
  EXPECT_NE(std::string::npos, error.find("cannot write " + path + ": ")) << error;
  // Only the presence of text after the prefix is checked, since its wording comes from the
  // system.
  EXPECT_GT(error.size(), ("cannot write " + path + ": ").size()) << "the system's reason";
  // The failed build must close what it opened, including the archive it could not finish.
  EXPECT_EQ(0u, faulty.openHandleCount());

  // The folder Missing does not exist, so creating the file fails before an entry is written.
  const std::string missing = dir.child("Missing\\product.zip");
  EXPECT_FALSE(maker::buildArchive(missing.c_str(), items, {}, &error));
  EXPECT_NE(std::string::npos, error.find("cannot create " + missing)) << error;

  std::vector<ArchiveItem> unnamed = {{"", {}, bytes("x")}};
  EXPECT_FALSE(maker::buildArchive(path.c_str(), unnamed, {}, &error));
  EXPECT_NE(std::string::npos, error.find("empty")) << error;
}

TEST(ArchiveBuilder, AShortWriteIsFollowedByTheRest) {
  ScratchDir dir;
  const std::string whole = built(smallProduct(), 1, dir, "whole.zip");
  port::FaultPort faulty(port::current());
  // The write succeeds but takes only 7 bytes, so the builder has to go on from the eighth.
  // Starting again from the first byte or skipping the rest would change the archive.
  faulty.shortenCall(port::CallKind::kWrite, 2, 7);  // the disk takes 7 bytes of the second write
  std::string error, out;
  {
    port::ScopedPortOverride use(faulty);
    // The thread count is left at its default while the reference used one thread; the comparison
    // relies on the bytes being the same for both.
    EXPECT_TRUE(maker::buildArchive(dir.child("short.zip").c_str(), smallProduct(), {}, &error))
        << error;
  }
  EXPECT_TRUE(maker::readFileBytes(dir.child("short.zip"), &out, &error)) << error;
  EXPECT_EQ(whole, out);
}

}  // namespace

// The entry count has a 16-bit field and no ZIP64 behind it: 65,535 entries
// is the most an archive holds. The builder, the checker and the reader
// agree on either side of it.
TEST(ArchiveBuilder, TheEntryLimitIs65535ForBuilderCheckerAndReader) {
  ScratchDir dir;
  // An even second, which DOS time can hold without rounding.
  const port::FileTime time = fileTime(2014, 1, 2, 3, 4, 6);
  const maker::EntryTimes times{time, time, time};
  struct Case {
    std::size_t entries;
    bool fits;
  };
  for (const Case& c : {Case{65534, true}, Case{65535, true}, Case{65536, false}}) {
    SCOPED_TRACE(c.entries);
    std::vector<ArchiveItem> items = {{"Bin/", times, nullptr},
                                      {"Bin/Kelvoro.exe", times, bytes("MZ program")}};
    // Starts at 2, after the two items above, so the total is exactly c.entries. The numbers make
    // each name unique, and folders carry no data to compress.
    for (std::size_t i = items.size(); i < c.entries; ++i) {
      std::string name = std::to_string(i);
      name += '/';
      items.push_back({name, times, nullptr});
    }
    const std::string path = dir.child("many.zip");
    std::string error, archive;
    ASSERT_EQ(c.fits, maker::buildArchive(path.c_str(), items, {}, &error)) << error;
    if (!c.fits) {
      // The error gives both the count asked for and the limit. The build is refused, so there is
      // no archive for the checks below.
      EXPECT_NE(std::string::npos, error.find("65536 entries")) << error;
      EXPECT_NE(std::string::npos, error.find("at most 65,535")) << error;
      continue;
    }
    ASSERT_TRUE(maker::readFileBytes(path, &archive, &error)) << error;
    const std::vector<std::string> failures = maker::checkProductArchive(
        reinterpret_cast<const std::uint8_t*>(archive.data()), archive.size());
    EXPECT_TRUE(failures.empty()) << failures.front();
    unzip::ArchiveHandle* handle = unzip::archiveOpen(path.c_str(), 0, unzip::KIND_FILE_NAME);
    ASSERT_NE(nullptr, handle);
    unzip::ArchiveEntry last{};
    EXPECT_EQ(unzip::ARC_OK, unzip::archiveGetEntry(handle, -1, &last));
    // 65535 fills the 16-bit field completely. It must come back as that number and not as -1,
    // which a signed 16-bit reading would give.
    EXPECT_EQ(static_cast<std::int32_t>(c.entries), last.index);
    // Indexes start at 0, so in the fullest archive the last entry is 65534, and its name is
    // "65534/".
    EXPECT_EQ(unzip::ARC_OK,
              unzip::archiveGetEntry(handle, static_cast<std::int32_t>(c.entries) - 1, &last));
    EXPECT_EQ(items.back().name, last.name);
    EXPECT_EQ(unzip::ARC_OK, unzip::archiveClose(handle));
  }
}
