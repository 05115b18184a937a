// A test-only ZIP writer that lays an archive out field by field, so a test
// can break exactly one property: every header field has an override, the
// entry data can be replaced by raw bytes, and data may precede the archive.
//
//   zipforge::Archive zip;
//   zip.add("a.txt", "hello");                        // stored
//   zip.add("b.txt", text, zipforge::kDeflated);      // raw deflate via zlib
//   zip.entries[1].local.crc = 0;                     // break one field
//   std::string bytes = zip.build();
//
// Sections: small helpers; field overrides; entries; the archive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zipforge {

inline constexpr std::uint16_t kStored = 0;
inline constexpr std::uint16_t kDeflated = 8;
inline constexpr std::uint16_t kFlagDataDescriptor = 0x0008;  // general-purpose bit 3

// ---- Helpers ---------------------------------------------------------------------

// zlib's CRC-32 of the bytes.
std::uint32_t crc32Of(const std::string& bytes);

// Raw deflate (no zlib header or trailer) of the bytes, as a ZIP entry holds.
std::string deflateRaw(const std::string& bytes);
// The same with zlib's compression level and strategy (Z_FILTERED, ...).
std::string deflateRaw(const std::string& bytes, int level, int strategy);

// The DOS time (low 16 bits) and date (high 16 bits) of a calendar value,
// packed as a ZIP header holds them; seconds are halved.
std::uint32_t dosDateTime(int year, int month, int day, int hour, int minute, int second);

// Little-endian byte strings.
std::string le16(std::uint16_t value);
std::string le32(std::uint32_t value);

// An extra-field block: tag, 16-bit data size, data.
std::string extraBlock(std::uint16_t tag, const std::string& data);

// The extended-timestamp block 'UT' (0x5455): flags, then the Unix times the
// flags announce (bit 0 modification, bit 1 access, bit 2 creation), each as
// a signed 32-bit value. `times` are written in that order, as many as given.
std::string utBlock(std::uint8_t flags, const std::vector<std::int32_t>& times);

// The NTFS block (0x000A): reserved 4 bytes, attribute tag 1, size 24, then
// modification, access and creation as 64-bit file times.
std::string ntfsBlock(std::uint64_t modification, std::uint64_t access, std::uint64_t creation);

// Writes the bytes to a file (binary); false on failure.
bool writeFile(const std::string& path, const std::string& bytes);

// ---- Overrides -------------------------------------------------------------------

// Fields of a local header or central record that a test may replace. An
// unset field takes the value the entry implies.
struct HeaderOverrides {
  std::optional<std::uint32_t> signature;
  std::optional<std::uint16_t> versionMadeBy;  // central only
  std::optional<std::uint16_t> versionNeeded;
  std::optional<std::uint16_t> flags;
  std::optional<std::uint16_t> method;
  std::optional<std::uint32_t> dosDateTime;
  std::optional<std::uint32_t> crc;
  std::optional<std::uint32_t> compressedSize;
  std::optional<std::uint32_t> uncompressedSize;
  std::optional<std::uint16_t> nameLength;      // the name's bytes are still the entry's
  std::optional<std::uint16_t> extraLength;     // likewise for the extra bytes
  std::optional<std::uint16_t> commentLength;   // central only
  std::optional<std::uint16_t> diskNumberStart; // central only
  std::optional<std::uint32_t> localHeaderOffset;  // central only, relative to the archive
};

struct EndOverrides {
  std::optional<std::uint32_t> signature;
  std::optional<std::uint16_t> thisDisk;
  std::optional<std::uint16_t> directoryDisk;
  std::optional<std::uint16_t> entriesOnDisk;
  std::optional<std::uint16_t> totalEntries;
  std::optional<std::uint32_t> directorySize;
  std::optional<std::uint32_t> directoryOffset;
  std::optional<std::uint16_t> commentLength;
};

// ---- Entries ---------------------------------------------------------------------

struct Entry {
  std::string name;
  std::string data;                    // the uncompressed content
  std::uint16_t method = kStored;      // kStored or kDeflated compress; others store as is
  std::uint16_t flags = 0;
  std::uint32_t dosDateTime = zipforge::dosDateTime(2013, 5, 4, 10, 20, 30);
  std::uint16_t versionMadeBy = 20;    // upper byte: host (0 DOS, 3 Unix)
  std::uint16_t versionNeeded = 20;
  std::uint16_t internalAttributes = 0;
  std::uint32_t externalAttributes = 0x20;  // DOS archive bit
  std::string localExtra;
  std::string centralExtra;
  std::string comment;                 // the entry's central comment
  std::optional<std::string> rawData;  // written instead of the compressed data
  std::string descriptor;              // bytes written after the data (bit 3)
  HeaderOverrides local;
  HeaderOverrides central;
};

// ---- The archive -----------------------------------------------------------------

// Where build() put things, relative to the start of the built bytes.
struct Layout {
  std::vector<std::uint32_t> localHeaderAt;  // per entry
  std::vector<std::uint32_t> dataAt;         // per entry
  std::uint32_t directoryAt = 0;
  std::uint32_t endRecordAt = 0;
};

struct Archive {
  std::string prefix;            // bytes before the archive (a self-extractor stub)
  std::vector<Entry> entries;
  std::string comment;           // the archive comment after the end record
  EndOverrides end;
  bool writeEndRecord = true;    // false leaves the end record out
  std::string trailer;           // bytes after the comment

  // Appends an entry with the given content and method and returns it for
  // further changes.
  Entry& add(const std::string& name, const std::string& data, std::uint16_t method = kStored);
  // Appends a directory entry (name ending in '/', DOS directory bit).
  Entry& addDirectory(const std::string& name);

  // The archive's bytes; `layout`, when given, receives the offsets.
  std::string build(Layout* layout = nullptr) const;
};

// The compressed bytes build() writes for an entry (rawData when set).
std::string compressedDataOf(const Entry& entry);

}  // namespace zipforge
