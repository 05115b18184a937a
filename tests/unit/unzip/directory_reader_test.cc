// The directory reader over memory sources: the end-record search, the
// cursor's walk, the local header test and the entry stream's statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <libdeflate.h>

#include "tests/support/straight_inflate.h"
#include "support/lenient_deflate.h"
#include "support/zip_forge.h"
#include "unit/unzip/reader_test_support.h"
#include "unzip/directory_cursor.h"
#include "unzip/entry_stream.h"
#include "unzip/local_header.h"

namespace unzip {
namespace {

using zipforge::Archive;

// A cursor over a memory copy of `bytes`, closed when the test ends.
class CursorOver {
 public:
  explicit CursorOver(const std::string& bytes) : bytes_(bytes) {
    ByteSource source;
    source.block = reinterpret_cast<const std::uint8_t*>(bytes_.data());
    source.blockLength = static_cast<std::uint32_t>(bytes_.size());
    source.canSeek = true;
    status_ = cursorOpen(source, &cursor_);
  }
  ~CursorOver() { cursorClose(cursor_); }
  CursorOver(const CursorOver&) = delete;
  CursorOver& operator=(const CursorOver&) = delete;

  CursorStatus status() const { return status_; }
  DirectoryCursor* operator->() const { return cursor_; }
  DirectoryCursor& operator*() const { return *cursor_; }

 private:
  std::string bytes_;
  DirectoryCursor* cursor_ = nullptr;
  CursorStatus status_;
};

// Reads the current entry through the stream in pieces; `last` gets the
// final status of streamRead (0 or negative).
std::string streamAll(DirectoryCursor& cursor, std::uint32_t piece, std::int32_t* last) {
  std::string data;
  std::string buffer(piece, '\0');
  for (;;) {
    const std::int32_t got = streamRead(cursor, buffer.data(), piece);
    if (got <= 0) {
      *last = got;
      return data;
    }
    data.append(buffer, 0, static_cast<std::size_t>(got));
  }
}

Archive oneEntry(const std::string& data = "hello, world", std::uint16_t method = zipforge::kStored) {
  Archive zip;
  zip.add("a.txt", data, method);
  return zip;
}

TEST(EndRecordSearch, FindsTheRecordWithinTheLast65535Bytes) {
  struct Case {
    const char* label;
    std::size_t commentLength;
    bool opens;
  };
  const Case cases[] = {
      {"no comment", 0, true},
      {"comment that puts the record exactly 65,535 bytes back", 65513, true},
      {"one byte more puts it out of reach", 65514, false},
  };
  for (const Case& c : cases) {
    Archive zip = oneEntry();
    zip.comment.assign(c.commentLength, 'c');
    CursorOver cursor(zip.build());
    EXPECT_EQ(cursor.status() == CUR_OK, c.opens) << c.label;
  }
}

TEST(EndRecordSearch, FindsASignatureThatStraddlesTwoWindows) {
  // The first window covers the last 1,028 bytes, the second ends 1,024
  // bytes before the end. The record (22 bytes plus the comment) is placed
  // so that its signature starts 1,026 to 1,033 bytes before the end: across
  // the 1,024 boundary and on both sides of it. The prefix keeps the source
  // longer than two windows.
  for (std::size_t shift = 0; shift < 8; ++shift) {
    Archive zip = oneEntry();
    zip.prefix.assign(5000, 'p');
    zip.comment.assign(1026 - 22 + shift, 'c');
    CursorOver cursor(zip.build());
    ASSERT_EQ(cursor.status(), CUR_OK) << "shift " << shift;
    EXPECT_EQ(cursor->entryCount, 1u);
  }
}

TEST(EndRecordSearch, TheHitNearestTheEndWinsAlsoInsideAComment) {
  Archive inner = oneEntry();
  Archive zip = oneEntry();
  // The comment carries a second, bogus end record naming disk 1.
  inner.end.thisDisk = 1;
  const std::string innerBytes = inner.build();
  zip.comment = innerBytes.substr(innerBytes.size() - 22);
  CursorOver cursor(zip.build());
  EXPECT_EQ(cursor.status(), CUR_BAD_ARCHIVE);
}

TEST(CursorOpen, EmptyArchiveOpensOnlyAfterOtherData) {
  Archive empty;
  CursorOver atZero(empty.build());
  EXPECT_NE(atZero.status(), CUR_OK) << "an end record at position 0 stands for none";

  empty.prefix.assign(100, 'p');
  CursorOver afterPrefix(empty.build());
  ASSERT_EQ(afterPrefix.status(), CUR_OK);
  EXPECT_EQ(afterPrefix->entryCount, 0u);
  EXPECT_EQ(afterPrefix->archiveStart, 100u);
}

TEST(CursorOpen, RefusesInconsistentEndRecords) {
  struct Case {
    const char* label;
    void (*breakIt)(Archive&);
  };
  const Case cases[] = {
      {"this disk 1", [](Archive& z) { z.end.thisDisk = 1; }},
      {"directory on disk 2", [](Archive& z) { z.end.directoryDisk = 2; }},
      {"entries on disk differ from total", [](Archive& z) { z.end.entriesOnDisk = 2; }},
      {"directory ends after the end record", [](Archive& z) { z.end.directorySize = 1000; }},
      {"offset plus size wraps 32 bits",
       [](Archive& z) { z.end.directoryOffset = 0xFFFFFFF0u; z.end.directorySize = 0x20; }},
      {"no end record at all", [](Archive& z) { z.writeEndRecord = false; }},
  };
  for (const Case& c : cases) {
    Archive zip = oneEntry();
    c.breakIt(zip);
    CursorOver cursor(zip.build());
    EXPECT_NE(cursor.status(), CUR_OK) << c.label;
  }
}

TEST(CursorWalk, WalksForwardAndRestartsToGoBack) {
  Archive zip;
  zip.add("one", "1");
  zip.add("two", "22").comment = "entry comment";
  zip.entries[1].centralExtra = zipforge::extraBlock(0x7777, "xyz");
  zip.add("three", "333");
  CursorOver cursor(zip.build());
  ASSERT_EQ(cursor.status(), CUR_OK);
  EXPECT_STREQ(cursor->currentName, "one");
  EXPECT_EQ(cursorNext(*cursor), CUR_OK);
  EXPECT_EQ(cursorNext(*cursor), CUR_OK);
  EXPECT_STREQ(cursor->currentName, "three");
  EXPECT_EQ(cursorNext(*cursor), CUR_END_OF_LIST);
  EXPECT_EQ(cursorMoveTo(*cursor, 1), CUR_OK);
  EXPECT_STREQ(cursor->currentName, "two");
  EXPECT_EQ(cursor->current.uncompressedSize, 2u);
}

TEST(CursorWalk, AMoveFailsAtARecordWithoutItsSignature) {
  Archive zip;
  zip.add("one", "1");
  zip.add("two", "2").central.signature = 0x02014b51;  // entry 1's record is damaged
  zip.add("three", "3");
  CursorOver cursor(zip.build());
  ASSERT_EQ(cursor.status(), CUR_OK);
  EXPECT_NE(cursorMoveTo(*cursor, 2), CUR_OK);
  EXPECT_FALSE(cursor->currentValid);
  EXPECT_EQ(cursorMoveTo(*cursor, 0), CUR_OK) << "going back restarts from the first";
}

TEST(LocalHeaderTest, ComparesTheFieldsItShould) {
  struct Case {
    const char* label;
    void (*breakIt)(zipforge::Entry&);
    bool passes;
  };
  const Case cases[] = {
      {"untouched", [](zipforge::Entry&) {}, true},
      {"local signature wrong", [](zipforge::Entry& e) { e.local.signature = 0x04034b51; }, false},
      {"local method differs", [](zipforge::Entry& e) { e.local.method = 8; }, false},
      {"method 12 in both headers", [](zipforge::Entry& e) { e.method = 12; }, false},
      {"local CRC differs", [](zipforge::Entry& e) { e.local.crc = 1; }, false},
      {"local compressed size differs",
       [](zipforge::Entry& e) { e.local.compressedSize = 99; }, false},
      {"local uncompressed size differs",
       [](zipforge::Entry& e) { e.local.uncompressedSize = 99; }, false},
      {"local name length differs", [](zipforge::Entry& e) { e.local.nameLength = 4; }, false},
      {"bit 3 with zero CRC and sizes in the local header",
       [](zipforge::Entry& e) {
         e.flags = zipforge::kFlagDataDescriptor;
         e.local.crc = 0;
         e.local.compressedSize = 0;
         e.local.uncompressedSize = 0;
       },
       true},
      {"version and DOS time differ (not compared)",
       [](zipforge::Entry& e) {
         e.local.versionNeeded = 63;
         e.local.dosDateTime = 0;
       },
       true},
      {"local header offset beyond the source",
       [](zipforge::Entry& e) { e.central.localHeaderOffset = 100000; }, false},
  };
  for (const Case& c : cases) {
    Archive zip = oneEntry();
    c.breakIt(zip.entries[0]);
    CursorOver cursor(zip.build());
    ASSERT_EQ(cursor.status(), CUR_OK) << c.label;
    LocalHeaderInfo info{};
    EXPECT_EQ(cursorTestLocalHeader(*cursor, &info) == CUR_OK, c.passes) << c.label;
    EXPECT_EQ(streamOpen(*cursor) == CUR_OK, c.passes) << c.label;
  }
}

TEST(LocalHeaderTest, OffsetsPastTwoGigabytesFailInsteadOfWrapping) {
  // The prefix holds a good copy of the entry's local header and data at
  // 256; a local header offset of 2^32 - 512 + 256 reaches it only by
  // wrapping 32-bit arithmetic around the 512-byte archive start.
  Archive plain = oneEntry();
  zipforge::Layout layout;
  const std::string plainBytes = plain.build(&layout);
  const std::string localCopy = plainBytes.substr(0, layout.directoryAt);
  Archive zip = oneEntry();
  zip.prefix = std::string(256, 'p') + localCopy;
  zip.prefix.resize(512, 'p');
  zip.entries[0].central.localHeaderOffset = 0xFFFFFE00u + 256;
  CursorOver cursor(zip.build());
  ASSERT_EQ(cursor.status(), CUR_OK);
  ASSERT_EQ(cursor->archiveStart, 512u);
  LocalHeaderInfo info{};
  EXPECT_NE(cursorTestLocalHeader(*cursor, &info), CUR_OK);
  EXPECT_NE(streamOpen(*cursor), CUR_OK);
}

TEST(LocalHeaderTest, ReportsWhereExtraFieldAndDataLie) {
  Archive zip = oneEntry();
  zip.prefix = "stub";
  zip.entries[0].localExtra = zipforge::extraBlock(0x1234, "abcd");
  zipforge::Layout layout;
  CursorOver cursor(zip.build(&layout));
  ASSERT_EQ(cursor.status(), CUR_OK);
  LocalHeaderInfo info{};
  ASSERT_EQ(cursorTestLocalHeader(*cursor, &info), CUR_OK);
  EXPECT_EQ(info.extraPosition, 30u + 5u);  // after the header and "a.txt"
  EXPECT_EQ(info.extraLength, 8u);
  EXPECT_EQ(info.dataStart + cursor->archiveStart, layout.dataAt[0]);
}

TEST(EntryStream, DeliversStoredAndDeflatedDataInAnyPieceSize) {
  const std::string text = reader_test::sampleText(100000);
  for (std::uint16_t method : {zipforge::kStored, zipforge::kDeflated}) {
    for (std::uint32_t piece : {1u, 7u, 16384u, 200000u}) {
      if (piece == 1 && method == zipforge::kStored) continue;  // slow, adds nothing
      CursorOver cursor(oneEntry(text, method).build());
      ASSERT_EQ(streamOpen(*cursor), CUR_OK);
      std::int32_t last = 1;
      EXPECT_EQ(streamAll(*cursor, piece, &last), text) << method << "/" << piece;
      EXPECT_EQ(last, 0);
      EXPECT_EQ(streamCheckCrc(*cursor), CUR_OK);
      streamClose(*cursor);
    }
  }
}

TEST(EntryStream, WrongCentralCrcDeliversEverythingThenFailsTheCrcCheck) {
  Archive zip = oneEntry("some deflated data", zipforge::kDeflated);
  zip.entries[0].central.crc = 0x12345678;  // local header agrees, data are good
  zip.entries[0].local.crc = 0x12345678;
  CursorOver cursor(zip.build());
  ASSERT_EQ(streamOpen(*cursor), CUR_OK);
  std::int32_t last = 1;
  EXPECT_EQ(streamAll(*cursor, 64, &last), "some deflated data");
  EXPECT_EQ(last, 0);
  EXPECT_EQ(streamCheckCrc(*cursor), CUR_CRC_MISMATCH);
  streamClose(*cursor);
}

TEST(EntryStream, DataThatEndBeforeTheDeclaredSizeAreAnError) {
  const std::string text = reader_test::sampleText(5000);
  struct Case {
    const char* label;
    std::uint16_t method;
    void (*breakIt)(zipforge::Entry&);
  };
  const Case cases[] = {
      {"deflate stream complete but shorter than declared", zipforge::kDeflated,
       [](zipforge::Entry& e) {
         e.rawData = zipforge::deflateRaw(e.data.substr(0, 3000));
       }},
      {"deflate data cut off", zipforge::kDeflated,
       [](zipforge::Entry& e) {
         const std::string full = zipforge::deflateRaw(e.data);
         e.rawData = full.substr(0, full.size() / 2);
       }},
      {"stored bytes fewer than declared", zipforge::kStored,
       [](zipforge::Entry& e) { e.rawData = e.data.substr(0, 3000); }},
      {"corrupt deflate data", zipforge::kDeflated,
       [](zipforge::Entry& e) { e.rawData = std::string(200, '\xff'); }},
  };
  for (const Case& c : cases) {
    Archive zip = oneEntry(text, c.method);
    c.breakIt(zip.entries[0]);
    CursorOver cursor(zip.build());
    ASSERT_EQ(streamOpen(*cursor), CUR_OK) << c.label;
    std::int32_t last = 0;
    const std::string got = streamAll(*cursor, 1000, &last);
    EXPECT_LT(last, 0) << c.label;
    EXPECT_LT(got.size(), text.size()) << c.label;
    EXPECT_EQ(text.compare(0, got.size(), got), 0) << c.label << ": delivered bytes are right";
    EXPECT_EQ(streamRead(*cursor, nullptr, 0), 0);
    EXPECT_EQ(streamCheckCrc(*cursor), CUR_OK) << c.label << ": unfinished, so no CRC verdict";
    streamClose(*cursor);
  }
}

// A raw deflate stored block of `bytes` (not the last block).
std::string storedBlock(const std::string& bytes) {
  const auto length = static_cast<std::uint16_t>(bytes.size());
  std::string block = {'\0', static_cast<char>(length & 0xFF), static_cast<char>(length >> 8),
                       static_cast<char>(~length & 0xFF), static_cast<char>((~length >> 8) & 0xFF)};
  return block + bytes;
}

const std::string kInvalidBlock = "\x07";  // last block, type 3: "invalid block type"

// `bytes` raw-deflated against a preset dictionary: inflated without it,
// the first match into the dictionary reaches back too far.
std::string deflateAgainst(const std::string& dictionary, const std::string& bytes) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.data()),
                       static_cast<uInt>(dictionary.size()));
  std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A last raw deflate block with fixed codes holding `literals` (each below
// 144, so each code is 8 bits long): literal j's code ends in byte j + 1.
std::string fixedLiterals(const std::string& literals) {
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  auto put = [&](std::uint32_t value, int length) {  // LSB first
    bits |= value << count;
    count += length;
    while (count >= 8) {
      out += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  };
  auto code = [&](std::uint32_t value, int length) {  // Huffman codes go MSB first
    for (int bit = length - 1; bit >= 0; --bit) put((value >> bit) & 1, 1);
  };
  put(1, 1);  // the last block
  put(1, 2);  // fixed codes
  for (char c : literals) code(0x30u + static_cast<std::uint8_t>(c), 8);
  code(0, 7);  // end of block
  if (count > 0) out += static_cast<char>(bits & 0xFF);
  return out;
}

// Deflate data that fail in ways the entry stream must report at the same
// call as inflating straight into each piece does.
struct StraightCase {
  std::string label;
  std::string compressed;
  std::uint32_t size;                // declared uncompressed size
  std::uint32_t sourceCut = 0;       // the source ends this many bytes into the data (0: never)
  std::vector<std::uint32_t> pieces;
};

std::vector<StraightCase> straightCases() {
  const std::vector<std::uint32_t> pieces = {7, 1000, 16379, 16384, 65536, 300000};
  const std::string noise = reader_test::noisyBytes(300000);
  const std::string text = reader_test::sampleText(300000);
  const std::string deflatedNoise = zipforge::deflateRaw(noise);
  const std::string deflatedText = zipforge::deflateRaw(text);
  const auto size = static_cast<std::uint32_t>(noise.size());
  std::vector<StraightCase> cases;
  cases.push_back({"intact", deflatedNoise, size, 0, pieces});
  cases.push_back({"intact, declared shorter", deflatedText, 100000, 0, pieces});
  for (std::size_t cut : {std::size_t{16384}, std::size_t{16385}, deflatedNoise.size() - 3}) {
    cases.push_back({"cut after " + std::to_string(cut), deflatedNoise.substr(0, cut), size, 0,
                     pieces});
    cases.push_back({"source ends after " + std::to_string(cut), deflatedNoise, size,
                     static_cast<std::uint32_t>(cut), pieces});
  }
  for (std::size_t at = 37; at < deflatedText.size(); at += deflatedText.size() / 23) {
    std::string flipped = deflatedText;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
    cases.push_back({"byte flipped at " + std::to_string(at), flipped, size, 0, pieces});
  }
  cases.push_back({"stream ends early", zipforge::deflateRaw(text.substr(0, 32768)), 40000, 0,
                   {1, 1000, 16384, 32768, 65536}});
  // A piece that fills exactly where the stored data end: the invalid block
  // after it is seen while looking past that piece when it lies in the same
  // input piece, with the next piece when it lies in the next input piece.
  const std::string first = noise.substr(0, 16000);
  cases.push_back({"invalid block in the same input piece", storedBlock(first) + kInvalidBlock,
                   20000, 0, {16000, 8000, 16001}});
  const std::string whole = noise.substr(0, 16384 - 5);  // its block fills the input piece
  cases.push_back({"invalid block in the next input piece", storedBlock(whole) + kInvalidBlock,
                   20000, 0, {16379, 16380}});
  // Looking past a full piece zlib stops before it tests a match's distance.
  const std::string dictionary = noise.substr(200000, 1000);
  cases.push_back({"distance too far back after a full piece",
                   deflateAgainst(dictionary, noise.substr(0, 5000) + dictionary), 6000, 0,
                   {5000, 2500, 4999, 5001}});
  // The first input piece's last byte ends the code of the literal at
  // 16,377 (the stored block's 5 + 10,000 bytes, then the fixed block's 3 bits
  // and 8 bits a literal): a piece that ends there has zlib take that byte
  // while looking past it, so the next call reads first and fails before it
  // places the literal already decoded.
  std::string literals;
  for (std::size_t i = 0; i < 7000; ++i) literals += static_cast<char>(static_cast<std::uint8_t>(noise[i]) % 144);
  cases.push_back({"source ends where the last literal code ends",
                   storedBlock(noise.substr(0, 10000)) + fixedLiterals(literals), 17000, 16384,
                   {16377, 16376, 16378}});
  // The entry ends where the stored data fill the inflate buffer and the
  // invalid block is the input piece's last byte: zlib looks past the full
  // buffer for it as past the last full piece.
  cases.push_back({"invalid block in the input piece's last byte after the declared size",
                   storedBlock(noise.substr(0, 16378)) + kInvalidBlock, 16378, 0,
                   {16378, 1000, 8189}});
  cases.push_back({"source ends with the first input piece",
                   storedBlock(whole) + storedBlock(first), 40000, 16384, {16379, 16380, 5000}});
  return cases;
}

// What a straight inflate delivers of `compressed` for a declared `size`,
// up to its end or its first failure; *whole tells whether it delivered all
// of the size without an error.
std::string straightBytes(const std::string& compressed, std::uint32_t size, bool* whole) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(compressed.data());
  testing_support::StraightInflate straight(data, static_cast<std::uint32_t>(compressed.size()), 0,
                                            static_cast<std::uint32_t>(compressed.size()), size);
  std::string bytes;
  std::uint8_t piece[16384];
  std::int32_t got;
  while ((got = straight.read(piece, sizeof piece)) > 0) {
    bytes.append(reinterpret_cast<const char*>(piece), static_cast<std::size_t>(got));
  }
  *whole = got == 0 && bytes.size() == size;
  return bytes;
}

// How many bytes the deflate stream in `compressed` holds to its end; -1
// when it has no end or an error comes first.
std::int64_t streamLength(const std::string& compressed) {
  z_stream z{};
  inflateInit2(&z, -MAX_WBITS);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  z.avail_in = static_cast<uInt>(compressed.size());
  std::string out(1 << 16, '\0');
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    status = inflate(&z, Z_NO_FLUSH);
  }
  const std::int64_t length = status == Z_STREAM_END ? static_cast<std::int64_t>(z.total_out) : -1;
  inflateEnd(&z);
  return length;
}

// Reads entry 0 of `archive` through the entry stream (entries up to
// `wholeLimit` inflated whole) and straight into pieces of `piece` bytes,
// the source cut `sourceCut` bytes into the data (0: never), and expects the
// same result and bytes at every call, two calls past the end included.
// True when the stream took the entry whole.
bool readsAsStraightInflate(const std::string& archive, std::uint32_t piece,
                            std::uint32_t sourceCut, const std::string& label,
                            std::uint32_t wholeLimit = kWholeInflateLimit) {
  CursorOver cursor(archive);
  cursor->wholeInflate.limit = wholeLimit;
  EXPECT_EQ(cursor.status(), CUR_OK) << label;
  LocalHeaderInfo local{};
  EXPECT_EQ(cursorTestLocalHeader(*cursor, &local), CUR_OK) << label;
  ByteSource& source = cursor->source;
  if (sourceCut != 0) source.blockLength = local.dataStart + sourceCut;
  EXPECT_EQ(streamOpen(*cursor), CUR_OK) << label;
  if (cursor->stream == nullptr) return false;
  testing_support::StraightInflate straight(source.block, source.blockLength, local.dataStart,
                                            cursor->current.compressedSize,
                                            cursor->current.uncompressedSize);
  std::string ours(piece, '\0');
  std::string theirs(piece, '\0');
  int callsAfterTheEnd = 2;  // a finished or failed stream gives the same again
  for (int call = 1; callsAfterTheEnd > 0; ++call) {
    ours.assign(piece, '\xEE');
    theirs.assign(piece, '\xEE');
    const std::int32_t got = streamRead(*cursor, ours.data(), piece);
    const std::int32_t want = straight.read(reinterpret_cast<std::uint8_t*>(theirs.data()), piece);
    EXPECT_EQ(got, want) << label << ", call " << call;
    EXPECT_TRUE(ours == theirs) << label << ", call " << call << ": the piece's bytes";
    if (got != want || ours != theirs) break;
    if (got <= 0) --callsAfterTheEnd;
  }
  const bool whole = cursor->stream->whole.active;
  streamClose(*cursor);
  return whole;
}

// Each case's central CRC-32 is that of what a straight inflate delivers, so
// that the stream tries to inflate the entry whole: it must take that only
// for data that can be read, that a straight inflate delivers whole and
// whose stream ends there (the intact ones, and flipped bytes that still
// make a valid stream), and give every call the same result and bytes.
TEST(EntryStream, InflatingAheadGivesEachCallWhatAStraightInflateGives) {
  for (const StraightCase& c : straightCases()) {
    Archive zip = oneEntry("", zipforge::kDeflated);
    zip.entries[0].rawData = c.compressed;
    zip.entries[0].central.uncompressedSize = c.size;
    zip.entries[0].local.uncompressedSize = c.size;
    bool intact = false;
    const std::uint32_t crc = zipforge::crc32Of(straightBytes(c.compressed, c.size, &intact));
    intact = intact && c.sourceCut == 0 && streamLength(c.compressed) == c.size;
    zip.entries[0].central.crc = crc;
    zip.entries[0].local.crc = crc;
    const std::string archive = zip.build();
    for (std::uint32_t piece : c.pieces) {
      const std::string label = c.label + ", pieces of " + std::to_string(piece);
      EXPECT_EQ(readsAsStraightInflate(archive, piece, c.sourceCut, label), intact)
          << label << ": inflated whole";
    }
  }
}

// Streams libdeflate inflates and zlib refuses, with the central CRC-32 of
// what libdeflate makes of them: the stream gives zlib's verdict, call by
// call, with the whole-entry inflate and without it; the controls of the
// same build are taken whole.
TEST(EntryStream, AStreamZlibRefusesIsRefusedAtEverySize) {
  const std::uint32_t size = 40000;
  const std::string made = lenient::inflated(size);
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  for (const lenient::Stream& stream : lenient::streams(size)) {
    std::string out(size, '\0');
    std::size_t produced = 0;
    EXPECT_EQ(libdeflate_deflate_decompress(decompressor, stream.deflated.data(),
                                            stream.deflated.size(), out.data(), size, &produced),
              LIBDEFLATE_SUCCESS)
        << stream.kind;
    EXPECT_TRUE(produced == size && out == made) << stream.kind << ": what libdeflate makes";
    bool whole = false;
    straightBytes(stream.deflated, size, &whole);
    EXPECT_EQ(whole, !stream.zlibRefuses) << stream.kind << ": zlib's verdict";

    Archive zip = oneEntry(made, zipforge::kDeflated);
    zip.entries[0].rawData = stream.deflated;
    const std::string archive = zip.build();
    for (std::uint32_t piece : {std::uint32_t{1000}, std::uint32_t{16384}, size}) {
      const std::string label = stream.kind + ", pieces of " + std::to_string(piece);
      EXPECT_EQ(readsAsStraightInflate(archive, piece, 0, label), !stream.zlibRefuses)
          << label << ": inflated whole";
      EXPECT_FALSE(readsAsStraightInflate(archive, piece, 0, label + ", zlib's stream", 0));
    }
  }
  libdeflate_free_decompressor(decompressor);
}

TEST(EntryStream, StatusesWithoutAStreamOrRecord) {
  CursorOver cursor(oneEntry().build());
  char byte = 0;
  EXPECT_EQ(streamRead(*cursor, &byte, 1), CUR_BAD_PARAMETER);
  EXPECT_EQ(streamCheckCrc(*cursor), CUR_OK);
  streamClose(*cursor);  // nothing to free
  cursor->currentValid = false;
  EXPECT_EQ(streamOpen(*cursor), CUR_BAD_PARAMETER);
}

}  // namespace
}  // namespace unzip
