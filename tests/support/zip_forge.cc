// The ZIP forge: lays out local headers with their data, the central
// directory and the end record exactly as the overrides say.
#include "support/zip_forge.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace zipforge {
namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;

// These casts keep only the low bits, so an oversized value wraps: size16 of 65,537 is 1.
std::uint16_t size16(std::size_t size) { return static_cast<std::uint16_t>(size); }
std::uint32_t size32(std::size_t size) { return static_cast<std::uint32_t>(size); }

}  // namespace

// ---- Helpers ---------------------------------------------------------------------

std::uint32_t crc32Of(const std::string& bytes) {
  // The call with a null buffer returns the checksum's starting value, which is also the result
  // for empty input.
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  return static_cast<std::uint32_t>(crc);
}

std::string deflateRaw(const std::string& bytes) {
  return deflateRaw(bytes, Z_BEST_COMPRESSION, Z_DEFAULT_STRATEGY);
}

std::string deflateRaw(const std::string& bytes, int level, int strategy) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
  out.resize(stream.total_out);
  return out;
}

// Packs the date into the high half and the time into the low half. 2020-05-17 13:45:30 gives date
// 0x50B1 and time 0x6DAF, so 0x50B16DAF. Seconds are halved, so 30 and 31 give the same value, and
// years count from 1980.
std::uint32_t dosDateTime(int year, int month, int day, int hour, int minute, int second) {
  const auto date = static_cast<std::uint32_t>(((year - 1980) << 9) | (month << 5) | day);
  const auto time = static_cast<std::uint32_t>((hour << 11) | (minute << 5) | (second / 2));
  return (date << 16) | time;
}

std::string le16(std::uint16_t value) {
  std::string out(2, '\0');
  out[0] = static_cast<char>(value & 0xFF);
  out[1] = static_cast<char>(value >> 8);
  return out;
}

// Writes the low half first: 0x04034b50 comes out as the bytes 50 4b 03 04.
std::string le32(std::uint32_t value) {
  return le16(static_cast<std::uint16_t>(value & 0xFFFF)) +
         le16(static_cast<std::uint16_t>(value >> 16));
}

// The length field counts the data alone, not the four bytes of tag and length before it.
std::string extraBlock(std::uint16_t tag, const std::string& data) {
  return le16(tag) + le16(size16(data.size())) + data;
}

// The flags are written as given and not checked against the number of times, so the two can
// disagree. Two times make 9 bytes of data: one for the flags and four for each time.
std::string utBlock(std::uint8_t flags, const std::vector<std::int32_t>& times) {
  std::string data(1, static_cast<char>(flags));
  for (std::int32_t t : times) data += le32(static_cast<std::uint32_t>(t));
  return extraBlock(0x5455, data);
}

std::string ntfsBlock(std::uint64_t modification, std::uint64_t access, std::uint64_t creation) {
  // Four reserved bytes, then attribute 1 with its length of 24, the size of the three 8-byte
  // times that follow.
  std::string data = le32(0) + le16(1) + le16(24);
  for (std::uint64_t t : {modification, access, creation}) {
    data += le32(static_cast<std::uint32_t>(t)) + le32(static_cast<std::uint32_t>(t >> 32));
  }
  return extraBlock(0x000A, data);
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first so that the file is closed even after a short write; it also flushes, so a
  // late write error shows up in its result.
  return std::fclose(file) == 0 && written;
}

// ---- Entries and the archive -----------------------------------------------------

Entry& Archive::add(const std::string& name, const std::string& data, std::uint16_t method) {
  Entry entry;
  entry.name = name;
  entry.data = data;
  entry.method = method;
  entries.push_back(entry);
  // Refers to the stored copy, so changes made through it reach build().
  return entries.back();
}

// The name is used as given: no trailing '/' is added. 0x10 is the DOS directory attribute.
Entry& Archive::addDirectory(const std::string& name) {
  Entry& entry = add(name, "");
  entry.externalAttributes = 0x10;
  return entry;
}

// Raw data wins over the method and is used untouched. The checksum and uncompressed size in the
// headers still come from `data`, so the two can be made to disagree.
std::string compressedDataOf(const Entry& entry) {
  if (entry.rawData) return *entry.rawData;
  return entry.method == kDeflated ? deflateRaw(entry.data) : entry.data;
}

// Works in two passes over the entries, local headers with data first and central records second,
// because the second needs the offsets noted in the first. An override changes only the field
// written, not the bytes laid down: a nameLength of 5 on a 9-byte name still writes all 9.
std::string Archive::build(Layout* layout) const {
  Layout where;
  std::string out = prefix;
  // Offsets written into the archive count from the end of the prefix, while Layout holds
  // positions in the whole output. With a 100-byte prefix the first local header is at 100 in
  // Layout and 0 in its central record.
  const auto archiveStart = size32(prefix.size());
  std::vector<std::string> compressed;

  for (const Entry& e : entries) {
    // Kept for the second pass, so that both headers take their size from the same bytes and
    // nothing is deflated twice.
    compressed.push_back(compressedDataOf(e));
    const std::string& data = compressed.back();
    const HeaderOverrides& o = e.local;
    where.localHeaderAt.push_back(size32(out.size()));
    out += le32(o.signature.value_or(kLocalSignature));
    out += le16(o.versionNeeded.value_or(e.versionNeeded));
    out += le16(o.flags.value_or(e.flags));
    out += le16(o.method.value_or(e.method));
    out += le32(o.dosDateTime.value_or(e.dosDateTime));
    out += le32(o.crc.value_or(crc32Of(e.data)));
    out += le32(o.compressedSize.value_or(size32(data.size())));
    out += le32(o.uncompressedSize.value_or(size32(e.data.size())));
    out += le16(o.nameLength.value_or(size16(e.name.size())));
    out += le16(o.extraLength.value_or(size16(e.localExtra.size())));
    out += e.name + e.localExtra;
    where.dataAt.push_back(size32(out.size()));
    out += data + e.descriptor;
  }

  where.directoryAt = size32(out.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Central overrides are separate from the local ones, so a field can differ between an entry's
    // two headers.
    const Entry& e = entries[i];
    const HeaderOverrides& o = e.central;
    out += le32(o.signature.value_or(kCentralSignature));
    out += le16(o.versionMadeBy.value_or(e.versionMadeBy));
    out += le16(o.versionNeeded.value_or(e.versionNeeded));
    out += le16(o.flags.value_or(e.flags));
    out += le16(o.method.value_or(e.method));
    out += le32(o.dosDateTime.value_or(e.dosDateTime));
    out += le32(o.crc.value_or(crc32Of(e.data)));
    out += le32(o.compressedSize.value_or(size32(compressed[i].size())));
    out += le32(o.uncompressedSize.value_or(size32(e.data.size())));
    out += le16(o.nameLength.value_or(size16(e.name.size())));
    out += le16(o.extraLength.value_or(size16(e.centralExtra.size())));
    out += le16(o.commentLength.value_or(size16(e.comment.size())));
    out += le16(o.diskNumberStart.value_or(0));
    out += le16(e.internalAttributes);
    out += le32(e.externalAttributes);
    out += le32(o.localHeaderOffset.value_or(where.localHeaderAt[i] - archiveStart));
    out += e.name + e.centralExtra + e.comment;
  }
  // Measured from the bytes actually written, so lengths falsified in the central records do not
  // affect it.
  const auto directorySize = size32(out.size()) - where.directoryAt;

  where.endRecordAt = size32(out.size());
  // Without the end record, endRecordAt still marks where it would have begun, which is where the
  // trailer then starts.
  if (writeEndRecord) {
    const auto count = size16(entries.size());
    out += le32(end.signature.value_or(kEndSignature));
    out += le16(end.thisDisk.value_or(0));
    out += le16(end.directoryDisk.value_or(0));
    out += le16(end.entriesOnDisk.value_or(count));
    out += le16(end.totalEntries.value_or(count));
    out += le32(end.directorySize.value_or(directorySize));
    out += le32(end.directoryOffset.value_or(where.directoryAt - archiveStart));
    out += le16(end.commentLength.value_or(size16(comment.size())));
    out += comment;
  }
  out += trailer;
  if (layout != nullptr) *layout = where;
  return out;
}

}  // namespace zipforge
