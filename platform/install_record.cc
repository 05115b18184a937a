// The install record, written and read (see install_record.h).
#include "platform/install_record.h"

#include <cstring>

#include "platform/whole_file.h"
#include "port/little_endian.h"
#include "unzip/crc32.h"
#include "zip_component/target_paths.h"

namespace platform {
namespace {

inline constexpr char kTag[8] = {'B', 'R', 'I', 'S', 'R', 'E', 'C', '\0'};
inline constexpr std::size_t kHeadSize = 16;  // tag, version, body length

void appendTexts(std::string* bytes, const std::vector<std::string>& texts) {
  port::appendLe32(bytes, static_cast<std::uint32_t>(texts.size()));
  for (const std::string& text : texts) bytes->append(text).push_back('\0');
}

std::uint32_t checksumOf(const std::string& bytes, std::size_t length) {
  return unzip::entryCrc(0, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                         static_cast<std::uint32_t>(length));
}

// Reads the body's fields in order; false as soon as one runs off the end.
class BodyReader {
 public:
  BodyReader(const std::string& bytes, std::size_t start, std::size_t end)
      : bytes_(bytes), at_(start), end_(end) {}

  bool text(std::string* text) {
    const void* nul = std::memchr(bytes_.data() + at_, 0, end_ - at_);
    if (nul == nullptr) return false;
    const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(nul) - (bytes_.data() + at_));
    text->assign(bytes_, at_, length);
    at_ += length + 1;
    return true;
  }

  bool texts(std::vector<std::string>* texts) {
    if (end_ - at_ < 4) return false;
    std::uint32_t count = port::le32At(reinterpret_cast<const std::uint8_t*>(bytes_.data() + at_));
    at_ += 4;
    if (count > end_ - at_) return false;  // each text takes one byte at least
    texts->resize(count);
    for (std::string& text : *texts) {
      if (!this->text(&text)) return false;
    }
    return true;
  }

  bool atEnd() const { return at_ == end_; }

 private:
  const std::string& bytes_;
  std::size_t at_;
  std::size_t end_;
};

}  // namespace

std::string installRecordBytes(const InstallRecord& record) {
  std::string body;
  for (const std::string* text : {&record.id, &record.version, &record.scope, &record.shortcut}) {
    body.append(*text).push_back('\0');
  }
  appendTexts(&body, record.files);
  appendTexts(&body, record.directories);
  std::string bytes(kTag, sizeof kTag);
  port::appendLe32(&bytes, kInstallRecordVersion);
  port::appendLe32(&bytes, static_cast<std::uint32_t>(body.size()));
  bytes += body;
  port::appendLe32(&bytes, checksumOf(bytes, bytes.size()));
  return bytes;
}

RecordRead parseInstallRecord(const std::string& bytes, InstallRecord* record) {
  const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < kHeadSize + 4 || std::memcmp(raw, kTag, sizeof kTag) != 0) return RecordRead::kDamaged;
  const std::uint32_t bodyLength = port::le32At(raw + 12);
  if (bodyLength != bytes.size() - kHeadSize - 4) return RecordRead::kDamaged;
  if (port::le32At(raw + kHeadSize + bodyLength) != checksumOf(bytes, kHeadSize + bodyLength)) {
    return RecordRead::kDamaged;
  }
  if (port::le32At(raw + 8) != kInstallRecordVersion) {
    return port::le32At(raw + 8) > kInstallRecordVersion ? RecordRead::kNewer : RecordRead::kDamaged;
  }
  BodyReader body(bytes, kHeadSize, kHeadSize + bodyLength);
  InstallRecord read;
  const bool whole = body.text(&read.id) && body.text(&read.version) && body.text(&read.scope) &&
                     body.text(&read.shortcut) && body.texts(&read.files) &&
                     body.texts(&read.directories) && body.atEnd();
  if (!whole) return RecordRead::kDamaged;
  // Only names the extraction itself would write: nothing outside the folder.
  for (const auto* names : {&read.files, &read.directories}) {
    for (const std::string& name : *names) {
      if (name.empty() || zip_component::nameRefusal(name) != zip_component::ExtractFailure::kNone) {
        return RecordRead::kDamaged;
      }
    }
  }
  *record = std::move(read);
  return RecordRead::kRead;
}

bool writeInstallRecord(const std::string& file, const InstallRecord& record, std::uint32_t* error) {
  return writeWholeFile(file, installRecordBytes(record), error);
}

bool readInstallRecord(const std::string& file, InstallRecord* record, RecordRead* read,
                       std::uint32_t* error) {
  std::optional<std::string> bytes = readWholeFile(file, error);
  if (!bytes) return false;
  *read = parseInstallRecord(*bytes, record);
  return true;
}

}  // namespace platform
