// A setup program's digest and options, read from its file (see
// setup_program_file.h). The payload section is read without its archive:
// the segment's texts, then the bytes after the archive (the segment's last
// double, the window look and the options), which parsePayloadSection then
// reads with an empty archive in the archive's place.
#include "maker/package_manifest/setup_program_file.h"

#include <cstdint>
#include <span>
#include <vector>

#include "image/payload_section.h"
#include "image/pe_image.h"
#include "maker/files/file_bytes.h"
#include "maker/package_manifest/sha256.h"
#include "port/little_endian.h"
#include "port/port.h"
#include "segment/byte_block.h"
#include "segment/window_look.h"

namespace maker {
namespace {

inline constexpr std::uint32_t kPiece = 1 << 20;
inline constexpr std::uint32_t kHeaderBytes = 4096;     // the PE headers lie within
inline constexpr std::uint32_t kTextsAtMost = 1 << 16;  // the segment's ten texts lie within

// The file's bytes from `offset`, `count` of them, into *bytes.
bool readAt(port::FileHandle file, std::uint32_t offset, std::uint32_t count, std::string* bytes) {
  port::Port& os = port::current();
  std::uint32_t position = 0;
  if (!os.seek(file, static_cast<std::int32_t>(offset), port::SeekOrigin::kStart, &position)) return false;
  bytes->assign(count, '\0');
  std::uint32_t done = 0;
  while (done < count) {
    std::uint32_t got = 0;
    if (!os.read(file, bytes->data() + done, count - done, &got) || got == 0) return false;
    done += got;
  }
  return true;
}

class ClosedAtEnd {
 public:
  explicit ClosedAtEnd(port::FileHandle file) : file_(file) {}
  ~ClosedAtEnd() {
    if (file_ != port::kInvalidHandle) port::current().close(file_);
  }
  ClosedAtEnd(const ClosedAtEnd&) = delete;
  ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;

 private:
  port::FileHandle file_;
};

}  // namespace

bool readSetupProgramFacts(const std::string& path, SetupProgramFacts* facts, std::string* error) {
  port::Port& os = port::current();
  const port::FileHandle file = os.openForRead(path.c_str());
  if (file == port::kInvalidHandle) {
    *error = portErrorText("cannot open", path);
    return false;
  }
  ClosedAtEnd closer(file);

  Sha256 digest;
  std::vector<std::uint8_t> piece(kPiece);
  std::string headers;
  for (;;) {
    std::uint32_t got = 0;
    if (!os.read(file, piece.data(), kPiece, &got)) {
      *error = portErrorText("cannot read", path);
      return false;
    }
    if (got == 0) break;
    if (headers.size() < kHeaderBytes) {
      headers.append(reinterpret_cast<const char*>(piece.data()),
                     std::min<std::size_t>(got, kHeaderBytes - headers.size()));
    }
    digest.add(piece.data(), got);
  }
  facts->sha256 = upperHex(digest.finish());

  image::PeHeaders pe;
  std::string reason;
  const std::span<const std::uint8_t> head(reinterpret_cast<const std::uint8_t*>(headers.data()),
                                           headers.size());
  if (!image::readPeHeaders(head, &pe, &reason)) {
    *error = path + ": no setup program (" + reason + ")";
    return false;
  }
  const image::SectionHeader* section = image::payloadSectionOf(pe);
  if (section == nullptr || section->virtualSize == 0) {
    *error = path + ": carries no product (a stub, not a setup program made by setupkit build)";
    return false;
  }
  const std::uint32_t start = section->pointerToRawData, length = section->virtualSize;
  const auto damaged = [&] {
    *error = path + ": its payload section cannot be read (a damaged setup program)";
    return false;
  };
  std::string texts;
  if (!readAt(file, start, std::min(length, kTextsAtMost), &texts)) return damaged();
  std::uint32_t blockAt = 0;
  if (!segment::archiveHeadOffset(reinterpret_cast<const std::uint8_t*>(texts.data()),
                                  static_cast<std::uint32_t>(texts.size()), &blockAt) ||
      texts.size() - blockAt < segment::kByteBlockHeadSize) {
    return damaged();
  }
  const std::uint32_t archiveCount =
      port::le32At(reinterpret_cast<const std::uint8_t*>(texts.data()) + blockAt + 4);
  const std::uint64_t afterArchive =
      std::uint64_t{blockAt} + segment::kByteBlockHeadSize + archiveCount;
  if (afterArchive > length) return damaged();
  std::string rest;
  if (!readAt(file, start + static_cast<std::uint32_t>(afterArchive),
              length - static_cast<std::uint32_t>(afterArchive), &rest)) {
    return damaged();
  }
  // The section as the program sees it, with an empty archive.
  std::string withoutArchive = texts.substr(0, blockAt + 4) + std::string(4, '\0') + rest;
  segment::SetupConstants constants{};
  segment::WindowLook look{};
  bool hasLook = false;
  if (!segment::parsePayloadSection(reinterpret_cast<const std::uint8_t*>(withoutArchive.data()),
                                    static_cast<std::uint32_t>(withoutArchive.size()), &constants,
                                    &look, &hasLook, &facts->options)) {
    return damaged();
  }
  return true;
}

}  // namespace maker
