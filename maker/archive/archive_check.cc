// The product archive checker (see archive_check.h). It reads the raw
// records itself, since it checks properties the reader does not enforce,
// and inflates every file to compare its CRC-32 and size.
//
// Sections: findings; the container; entries; names and tree; the check.
#include "maker/archive/archive_check.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "maker/archive/name_rules.h"
#include "port/little_endian.h"
#include "port/port.h"
#include "unzip/zip_layout.h"

namespace maker {
namespace {

using namespace unzip::zip;
using port::le16At;
using port::le32At;

// A check runs in stages: it finds the end record, loads the whole central directory, walks its
// records in order while pairing each with its local header and data, and last looks at the names
// as a set. All stages add to one shared Findings and carry on where they can, so a single run can
// report many failures. Only a missing end record, or a directory offset beyond it, ends the check
// before any entry is looked at. The parsed records point into the loaded directory, so that
// buffer has to outlive them.
inline constexpr std::uint32_t kInputPiece = 1u << 20;  // deflated bytes read at once

// ---- Findings ------------------------------------------------------------------------

// Collects failures by property: the first place each fails at, and how
// many more places there are.
class Findings {
 public:
  // The text itself is the key, so texts that carry a value count apart: "not method 0" and "not
  // method 12" become two lines. A fresh key records its place and its turn in the output; a
  // repeat only raises a counter, and its place is dropped.
  void add(const std::string& property, const std::string& where) {
    auto [it, fresh] = first_.emplace(property, where);
    if (fresh) {
      order_.push_back(property);
    } else {
      ++more_[property];
    }
  }
  // Gives the properties in the order they first failed, which the map alone would lose by sorting
  // on the text. The counter holds only the repeats, so three failing entries print the first one
  // and "(and 2 more entries)".
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const std::string& property : order_) {
      std::string line = first_.at(property);
      line += line.empty() ? property : ": " + property;
      if (auto more = more_.find(property); more != more_.end()) {
        line += " (and " + std::to_string(more->second) +
                (more->second == 1 ? " more entry)" : " more entries)");
      }
      out.push_back(line);
    }
    return out;
  }

 private:
  // The keys of first_ in order of arrival. add() puts a key into both together, which lets
  // lines() call first_.at() without a test.
  std::vector<std::string> order_;
  std::map<std::string, std::string> first_;
  std::map<std::string, int> more_;
};

// One central record that readDirectory has already found to lie wholly inside the directory, with
// its name, extra field and comment, so later steps read its fields without bounds tests of their
// own.
struct Record {
  std::uint32_t at;  // central record offset
  // Borrowed from the directory's Region; valid only while that Region is alive and its bytes are
  // unchanged.
  const std::uint8_t* central;
  std::string name;
  std::string where;  // "entry N \"name\""
  // Decided by the name's final '/' alone, so that the method, sizes and attributes can be held
  // against it.
  bool directory;
};

// Bytes of the archive read into memory: the end record's search, the
// central directory, a local header.
struct Region {
  std::uint64_t at = 0;  // offset of bytes[0] in the archive
  std::string bytes;
  // Takes an offset in the archive, not in the buffer: with `at` 34,423, offset 34,443 gives the
  // byte at index 20. There is no range test, so the caller must keep the offset, and whatever is
  // read from it, inside the region.
  const std::uint8_t* data(std::uint64_t offset) const {
    return reinterpret_cast<const std::uint8_t*>(bytes.data()) + (offset - at);
  }
};

// The `count` bytes at `at`; zeros where they cannot be read (the file
// source remembers why).
Region readRegion(ArchiveBytes& archive, std::uint64_t at, std::uint64_t count) {
  Region region{at, std::string(static_cast<std::size_t>(count), '\0')};
  if (!archive.read(at, region.bytes.size(), reinterpret_cast<std::uint8_t*>(region.bytes.data()))) {
    // A failed read may have filled part of the buffer, so all of it is wiped. Zeros match none of
    // the PK signatures, so a caller looking for a record finds none instead of using half of one.
    region.bytes.assign(region.bytes.size(), '\0');
  }
  return region;
}

// The longest result, 0xFFFFFFFF, takes 11 bytes with its terminator and so fits the buffer.
std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

// ---- The container -----------------------------------------------------------------------

// The end record's offset, or size when there is none in the last 65,557
// bytes. Reports a comment or bytes after it.
std::uint64_t findEndRecord(const Region& tail, std::uint64_t size, Findings& findings) {
  // No record can start at `size`, which is why that value can stand for "not found".
  if (size < kEndRecordSize) return size;
  // 65,557 is the 22-byte end record plus the longest comment a 16-bit length can give, 65,535. In
  // an archive of 100,000 bytes the search goes down to offset 34,443.
  const std::uint64_t lowest = size > 65557 ? size - 65557 : 0;
  // Runs backward from the last offset where a whole end record fits, so the match nearest the end
  // wins. The start is one too high because at-- compares before it decrements: for a size of 100
  // the first offset tried is 78, and `lowest` itself is tried last. A plain at >= lowest test
  // could never fail for an unsigned offset when `lowest` is 0.
  for (std::uint64_t at = size - kEndRecordSize + 1; at-- > lowest;) {
    if (le32At(tail.data(at)) != kEndRecordSignature) continue;
    const std::uint16_t comment = le16At(tail.data(at) + end::kCommentLength);
    if (comment != 0) {
      findings.add("the archive has a comment (" + std::to_string(comment) +
                       " bytes); it must have none",
                   "");
    }
    if (at + kEndRecordSize + comment != size) {
      findings.add("bytes follow the end-of-central-directory record; it must end the archive",
                   "");
    }
    return at;
  }
  return size;
}

// Checks the end record and the start; fills the directory's extent. False
// when the central directory cannot be found at all.
bool checkContainer(ArchiveBytes& archive, Findings& findings, std::uint64_t* endAt,
                    std::uint32_t* directoryAt, std::uint32_t* count) {
  const std::uint64_t size = archive.size();
  if (size <= 32) findings.add("the archive is 32 bytes or shorter", "");
  if (size > port::kMaxPosition) findings.add("the archive is 2 GiB or larger", "");
  // The size is tested first, since ArchiveBytes::read may only be asked for bytes within the
  // archive.
  if (size < 4 || le32At(readRegion(archive, 0, 4).data(0)) != kLocalHeaderSignature) {
    findings.add("byte 0 does not start a local file header (PK\\3\\4): no data may come "
                 "before the first entry",
                 "");
  }
  // The search's bytes, and room before them for a ZIP64 locator.
  const std::uint64_t tailAt =
      size > 65557 + kZip64LocatorSize ? size - 65557 - kZip64LocatorSize : 0;
  const Region tail = readRegion(archive, tailAt, size - tailAt);
  *endAt = findEndRecord(tail, size, findings);
  if (*endAt == size) {
    findings.add("no end-of-central-directory record: this is not a ZIP archive, or it is cut "
                 "short",
                 "");
    return false;
  }
  const std::uint8_t* end = tail.data(*endAt);
  const std::uint16_t thisDisk = le16At(end + end::kThisDisk);
  const std::uint16_t directoryDisk = le16At(end + end::kDirectoryDisk);
  const std::uint16_t onDisk = le16At(end + end::kEntriesOnDisk);
  *count = le16At(end + end::kTotalEntries);
  const std::uint32_t directorySize = le32At(end + end::kDirectorySize);
  *directoryAt = le32At(end + end::kDirectoryOffset);
  if (thisDisk != 0 || directoryDisk != 0 || onDisk != *count) {
    findings.add("the archive spans disks (disk numbers " + std::to_string(thisDisk) + " and " +
                     std::to_string(directoryDisk) + ", entry counts " +
                     std::to_string(onDisk) + " and " + std::to_string(*count) +
                     "); it must be single-disk",
                 "");
  }
  // The locator lies directly before the end record. The offset test has to come first: in a short
  // archive the subtraction would otherwise point before the buffer.
  const bool zip64Locator = *endAt >= kZip64LocatorSize &&
                            le32At(end - kZip64LocatorSize) == kZip64LocatorSignature;
  // A count of 65,535 is a real count here (the reader takes the field as
  // it stands); only a ZIP64 locator or an all-ones position or size mark
  // ZIP64 records.
  if (zip64Locator || directorySize == 0xFFFFFFFF || *directoryAt == 0xFFFFFFFF) {
    findings.add("the archive uses ZIP64 records, which the setup cannot read", "");
  }
  // The sum is taken in 64 bits, because two 32-bit fields could wrap round to a value that
  // happens to match. An offset of 5,000 with a size of 300 needs the end record at 5,300.
  if (static_cast<std::uint64_t>(*directoryAt) + directorySize != *endAt) {
    findings.add("the central directory (offset " + std::to_string(*directoryAt) + ", " +
                     std::to_string(directorySize) +
                     " bytes) does not end where the end record starts (" +
                     std::to_string(*endAt) + ")",
                 "");
    // A wrong size alone does not stop the check, as the walk goes by the end record's offset and
    // not by the size field. A start beyond that offset does, because the caller subtracts the two
    // unsigned values to size its buffer.
    if (*directoryAt > *endAt) return false;
  }
  return true;
}

// Walks the central records from `directoryAt` to `endAt`.
// `directory` holds the bytes from `directoryAt` to `endAt`.
std::vector<Record> readDirectory(const Region& directory, std::uint32_t directoryAt,
                                  std::uint64_t endAt, std::uint32_t count, Findings& findings) {
  std::vector<Record> records;
  std::uint64_t at = directoryAt;
  // Bounded by the end record's offset and not by `count`, so a wrong count shows up as a
  // difference afterwards and does not cut the walk short.
  while (at < endAt) {
    const std::string where = "entry " + std::to_string(records.size());
    // The room left is tested before the signature and the length fields are read, so neither read
    // can leave the directory's buffer.
    if (endAt - at < kCentralHeaderSize || le32At(directory.data(at)) != kCentralHeaderSignature) {
      findings.add("no central record here (bad signature or cut short); the rest of the "
                   "directory is not checked",
                   where + " at offset " + std::to_string(at));
      break;
    }
    const std::uint8_t* central = directory.data(at);
    // The fixed 46 bytes plus three variable parts: a 7-byte name, a 36-byte extra field and no
    // comment make 89. The length is never below 46, so the walk moves forward on each pass.
    const std::uint64_t length = kCentralHeaderSize + le16At(central + central::kNameLength) +
                               le16At(central + central::kExtraLength) +
                               le16At(central + central::kCommentLength);
    if (endAt - at < length) {
      findings.add("the central record runs past the end of the directory", where);
      break;
    }
    Record record{static_cast<std::uint32_t>(at), central,
                  std::string(reinterpret_cast<const char*>(central + kCentralHeaderSize),
                              le16At(central + central::kNameLength)),
                  "", false};
    // Entries are numbered from 0 in central order. The name is escaped here once, so every
    // finding that uses `where` can be printed as it is.
    record.where = where + " \"" + printableName(record.name) + "\"";
    record.directory = !record.name.empty() && record.name.back() == '/';
    records.push_back(std::move(record));
    at += length;
  }
  if (records.size() != count) {
    findings.add("the end record counts " + std::to_string(count) +
                     " entries but the central directory holds " +
                     std::to_string(records.size()),
                 "");
  }
  return records;
}

// ---- Entries -------------------------------------------------------------------------------

// Inflates the entry's data; true when it is a complete raw deflate stream of
// exactly `compressedSize` bytes. *crc and *size describe the output, which
// stops once it passes `declaredSize` (a deflate bomb costs no more time).
bool inflateEntry(ArchiveBytes& archive, std::uint64_t dataAt, std::uint32_t compressedSize,
                  std::uint32_t declaredSize, std::uint32_t* crc, std::uint64_t* size) {
  z_stream stream{};
  // Negative window bits ask zlib for raw deflate data, with no zlib header or checksum, which is
  // how ZIP stores it; 15 allows the full 32 KiB window.
  if (inflateInit2(&stream, -15) != Z_OK) return false;
  std::vector<std::uint8_t> input(kInputPiece);
  std::uint32_t unread = compressedSize;  // input bytes not yet read
  std::uint8_t piece[65536];
  uLong running = crc32(0, nullptr, 0);
  int status = Z_OK;
  // The test is <= and not <, because the end of the stream may still be unread when all output is
  // out. With a declared size of 65,536 the first call can fill `piece` exactly and return Z_OK,
  // and one more pass is needed to reach Z_STREAM_END. Output past the declared size ends the loop
  // after at most one extra piece.
  while (status == Z_OK && stream.total_out <= declaredSize) {
    // New input is read only once zlib has used up the old, since the read overwrites the buffer
    // next_in points into.
    if (stream.avail_in == 0 && unread != 0) {
      const std::uint32_t count = std::min<std::uint32_t>(unread, kInputPiece);
      // compressedSize - unread is the number of bytes already read. Leaving the loop here keeps
      // `status` at Z_OK, so the entry counts as incomplete.
      if (!archive.read(dataAt + (compressedSize - unread), count, input.data())) break;
      stream.next_in = input.data();
      stream.avail_in = count;
      unread -= count;
    }
    stream.next_out = piece;
    stream.avail_out = sizeof piece;
    // When the input runs out before the stream ends, inflate can make no progress and returns
    // Z_BUF_ERROR with nothing produced, which ends the loop.
    status = inflate(&stream, Z_NO_FLUSH);
    const uInt produced = static_cast<uInt>(sizeof piece - stream.avail_out);
    running = crc32(running, piece, produced);
    if (status == Z_BUF_ERROR && produced != 0) status = Z_OK;
  }
  // Reaching the stream's end is not enough: input left over in the buffer or in the archive means
  // the compressed size is larger than the stream.
  const bool complete = status == Z_STREAM_END && stream.avail_in == 0 && unread == 0;
  *crc = static_cast<std::uint32_t>(running);
  *size = stream.total_out;
  inflateEnd(&stream);
  return complete;
}

// Judges what the central record shows by itself. checkLocalRecord then requires the local header
// to repeat the shared fields, so those rules are not tested a second time there.
void checkCentralFields(const Record& r, Findings& findings) {
  const std::uint8_t* c = r.central;
  const std::uint16_t method = le16At(c + central::kMethod);
  const std::uint32_t crc = le32At(c + central::kCrc);
  const std::uint32_t packed = le32At(c + central::kCompressedSize);
  const std::uint32_t size = le32At(c + central::kSize);
  const std::uint16_t needed = le16At(c + central::kVersionNeeded);
  const std::uint32_t external = le32At(c + central::kExternalAttributes);
  if (r.directory) {
    if (method != kMethodStored) findings.add("a directory entry must be stored (method 0)", r.where);
    if (crc != 0 || packed != 0 || size != 0) {
      findings.add("a directory entry must have CRC-32 and sizes 0", r.where);
    }
    if (needed != kVersionNeededDirectory) {
      findings.add("a directory entry must need version 10 to extract", r.where);
    }
    if (external != kExternalDirectory) {
      findings.add("a directory entry's external attributes must be 0x10 (directory), not " +
                       hex(external),
                   r.where);
    }
  } else {
    if (method != kMethodDeflated) {
      findings.add("a file entry must be deflated (method 8), not method " +
                       std::to_string(method),
                   r.where);
    }
    if (size == 0) findings.add("a file entry must not be empty", r.where);
    if (needed != kVersionNeededFile) {
      findings.add("a file entry must need version 20 to extract", r.where);
    }
    if (external != kExternalArchive) {
      findings.add("a file entry's external attributes must be 0x20 (archive), not " +
                       hex(external),
                   r.where);
    }
  }
  if (packed > port::kMaxPosition || size > port::kMaxPosition) {
    findings.add("a size does not fit a signed 32-bit integer", r.where);
  }
  if (le16At(c + central::kVersionMadeBy) != kVersionMadeBy) {
    findings.add("version made by must be 63 (0x003F) with the MS-DOS attribute host, not " +
                     hex(le16At(c + central::kVersionMadeBy)),
                 r.where);
  }
  // One comparison covers all sixteen flags. A data descriptor (bit 3) together with a UTF-8 name
  // (bit 11), for example, is reported as 0x808.
  if (le16At(c + central::kFlags) != 0) {
    findings.add("general-purpose flags must be 0 (no encryption, no data descriptor, names "
                 "not UTF-8), not " + hex(le16At(c + central::kFlags)),
                 r.where);
  }
  if (le16At(c + central::kInternalAttributes) != 0 || le16At(c + central::kDiskStart) != 0) {
    findings.add("internal attributes and disk number start must be 0", r.where);
  }
  if (le16At(c + central::kCommentLength) != 0) findings.add("the entry has a comment", r.where);
  port::FileTime ignored = 0;
  // Called only for its verdict; the converted time is not used.
  if (!port::dosDateTimeToFileTime(le16At(c + central::kDate), le16At(c + central::kTime),
                                   &ignored)) {
    findings.add("the DOS date and time are not a valid calendar value", r.where);
  }
  const std::uint16_t extraLength = le16At(c + central::kExtraLength);
  const std::uint8_t* extra = c + kCentralHeaderSize + le16At(c + central::kNameLength);
  // The length is compared first, so the reads after it stay inside the block. A 4-byte header, 4
  // reserved bytes, a 4-byte tag header and three 8-byte times make up the 36 bytes, which puts
  // the tag at offset 8 and its size at 10.
  if (extraLength != kCentralExtraSize || le16At(extra) != kNtfsExtraId ||
      le16At(extra + 2) != kNtfsExtraDataSize || le16At(extra + 8) != kNtfsTimeTag ||
      le16At(extra + 10) != kNtfsTimeTagSize) {
    findings.add("the central extra field must be exactly the 36-byte NTFS time block", r.where);
  }
}

// Checks the entry's local record, which must start at `expectedAt` (when
// known: the record before it was read); returns where the next one must
// start, or 0 when this one cannot be read.
std::uint64_t checkLocalRecord(ArchiveBytes& archive, std::uint32_t directoryAt,
                               const Record& r, std::optional<std::uint64_t> expectedAt,
                               Findings& findings) {
  const std::uint32_t at = le32At(r.central + central::kLocalOffset);
  // A wrong offset is reported, but the record is still read where it says it is, and the next
  // record is then expected after that place. One misplaced record therefore does not make all
  // later ones fail.
  if (expectedAt && at != *expectedAt) {
    findings.add("its local header offset is " + std::to_string(at) + ", not " +
                     std::to_string(*expectedAt) +
                     ": local records must follow each other without gaps, in central order",
                 r.where);
  }
  // Widened to 64 bits, so an offset near 4 GiB cannot wrap to a small sum and pass.
  if (static_cast<std::uint64_t>(at) + kLocalHeaderSize > directoryAt) {
    findings.add("no local file header at its local header offset", r.where);
    return 0;
  }
  const Region header = readRegion(archive, at, kLocalHeaderSize);
  const std::uint8_t* l = header.data(at);
  if (le32At(l) != kLocalHeaderSignature) {
    findings.add("no local file header at its local header offset", r.where);
    return 0;
  }
  const std::uint8_t* c = r.central;
  // The comparison at kTime covers four bytes, the DOS time and the date that follows it. The
  // extra field lengths are left out because they differ by design: 36 bytes in the central
  // record, none in the local one.
  const bool same = le16At(l + local::kVersionNeeded) == le16At(c + central::kVersionNeeded) &&
                    le16At(l + local::kFlags) == le16At(c + central::kFlags) &&
                    le16At(l + local::kMethod) == le16At(c + central::kMethod) &&
                    le32At(l + local::kTime) == le32At(c + central::kTime) &&
                    le32At(l + local::kCrc) == le32At(c + central::kCrc) &&
                    le32At(l + local::kCompressedSize) == le32At(c + central::kCompressedSize) &&
                    le32At(l + local::kSize) == le32At(c + central::kSize) &&
                    le16At(l + local::kNameLength) == le16At(c + central::kNameLength);
  const std::uint16_t nameLength = le16At(l + local::kNameLength);
  const std::uint16_t extraLength = le16At(l + local::kExtraLength);
  // The local header's own lengths locate the data. A header at 120 with a 7-byte name and no
  // extra field puts the data at 157; with 50 compressed bytes the next record must start at 207.
  const std::uint64_t dataAt = static_cast<std::uint64_t>(at) + kLocalHeaderSize + nameLength +
                               extraLength;
  const std::uint32_t packed = le32At(c + central::kCompressedSize);
  // Tested before the name is read or the data inflated, so both stay below the central directory.
  if (dataAt + packed > directoryAt) {
    findings.add("its local record runs into the central directory", r.where);
    return 0;
  }
  // `same` includes the name lengths, so the name is read and compared only when they agree.
  if (!same || readRegion(archive, at + kLocalHeaderSize, nameLength).bytes != r.name) {
    findings.add("its local header differs from its central record", r.where);
  }
  if (extraLength != 0) findings.add("its local header has an extra field", r.where);
  if (!r.directory && le16At(c + central::kMethod) == kMethodDeflated) {
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    const bool complete =
        inflateEntry(archive, dataAt, packed, le32At(c + central::kSize), &crc, &size);
    // An incomplete result with more output than declared means inflateEntry stopped on purpose,
    // so that case goes on to the size comparison below. With 100 bytes declared and 200 produced,
    // the finding is the wrong size and not damaged data.
    if (!complete && size <= le32At(c + central::kSize)) {
      findings.add("its deflate data are damaged or do not end with the compressed size",
                   r.where);
    } else if (crc != le32At(c + central::kCrc) || size != le32At(c + central::kSize)) {
      findings.add("its CRC-32 or size differs from its data", r.where);
    }
  }
  // Never 0, since a local header alone takes 30 bytes; this leaves 0 free to mean that the record
  // could not be read.
  return dataAt + packed;
}

// ---- Names and tree ------------------------------------------------------------------------

void checkNamesAndTree(const std::vector<Record>& records, const ProductRules& rules,
                       Findings& findings) {
  const std::string folded = caseFoldedName(rules.program);
  const std::string shown = printableName(rules.program);
  std::map<std::string, std::size_t> seen;  // folded name -> index
  std::set<std::string> directories;        // folded names of directory entries so far
  int programs = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    if (const char* problem = nameProblem(r.name)) {
      findings.add(problem, r.where);
    } else if (r.name.size() > rules.longestName) {
      findings.add("the name is longer than " + std::to_string(rules.longestName) +
                       " bytes, the room the product's install folder leaves below MAX_PATH; "
                       "shorten it or a folder it lies in, or give the product a shorter name",
                   r.where);
    }
    const std::string name = caseFoldedName(r.name);
    // Without its final slash a directory "Bin/" has the same key as a file "Bin", so the two are
    // found to clash.
    const std::string bare = r.directory ? name.substr(0, name.size() - 1) : name;
    if (auto [earlier, fresh] = seen.emplace(bare, i); !fresh) {
      findings.add("the name matches " + records[earlier->second].where +
                       " when case is ignored (Windows takes them as one)",
                   r.where);
    }
    const std::size_t slash = bare.rfind('/');
    // The set's names keep their final slash, so the parent is cut to include it: for
    // "Bin/lib/a.dll" the folded form of "Bin/lib/" is looked up. The direct parent is enough, as
    // its own entry gets the same test. A name without a slash lies at the top and needs no
    // parent.
    if (slash != std::string::npos && directories.count(bare.substr(0, slash + 1)) == 0) {
      findings.add("its directory has no directory entry of its own before it", r.where);
    }
    if (r.directory) directories.insert(name);
    if (bare == folded) {
      ++programs;
      if (r.directory) findings.add(shown + " must be a file", r.where);
    }
  }
  // Only absence is tested here: a second match has the same folded name and is already reported
  // as a duplicate above.
  if (programs == 0) {
    const std::string missing = "the archive has no " + shown + ", the program the setup starts";
    findings.add(rules.programNamedAt.empty() ? missing : rules.programNamedAt + ": " + missing, "");
  }
}

}  // namespace

// ---- The check -------------------------------------------------------------------------------

std::vector<std::string> checkProductArchive(ArchiveBytes& archive, const ProductRules& rules) {
  Findings findings;
  std::uint64_t endAt = 0;
  std::uint32_t directoryAt = 0, count = 0;
  if (checkContainer(archive, findings, &endAt, &directoryAt, &count)) {
    const Region directory = readRegion(archive, directoryAt, endAt - directoryAt);
    const std::vector<Record> records =
        readDirectory(directory, directoryAt, endAt, count, findings);
    // Starts at 0, so the first local record is required to begin at byte 0.
    std::optional<std::uint64_t> next = 0;
    bool allRead = true;
    for (const Record& r : records) {
      checkCentralFields(r, findings);
      const std::uint64_t after = checkLocalRecord(archive, directoryAt, r, next, findings);
      allRead = allRead && after != 0;
      // After an unreadable record the next position is unknown, so the following entry is not
      // held to one.
      next = after != 0 ? std::optional<std::uint64_t>(after) : std::nullopt;
    }
    // Skipped once any record could not be read, because the end of the last record then says
    // nothing about gaps.
    if (allRead && next && *next != directoryAt) {
      findings.add("bytes lie between the last local record and the central directory", "");
    }
    checkNamesAndTree(records, rules, findings);
  }
  return findings.lines();
}

}  // namespace maker

namespace maker {
namespace {

// Borrows the caller's bytes without copying them, so they must stay valid for the whole check.
// read() makes no range test and relies on the checker asking only for bytes within size().
class MemoryBytes : public ArchiveBytes {
 public:
  MemoryBytes(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  std::uint64_t size() const override { return size_; }
  bool read(std::uint64_t at, std::size_t count, std::uint8_t* out) override {
    // An archive of size 0 still leads to a read of 0 bytes, and memcpy must not be given a null
    // pointer even then.
    if (count != 0) std::memcpy(out, bytes_ + at, count);
    return true;
  }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
};

}  // namespace

std::vector<std::string> checkProductArchive(const std::uint8_t* bytes, std::size_t size,
                                             const ProductRules& rules) {
  MemoryBytes archive(bytes, size);
  return checkProductArchive(archive, rules);
}

}  // namespace maker
