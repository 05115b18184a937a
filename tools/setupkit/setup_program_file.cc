// A setup program read as a file (see setup_program_file.h): its PE
// headers, the payload section's constants segment up to the archive's
// head and its records after the archive, and the version block among the
// resources before it.
#include "tools/setupkit/setup_program_file.h"

#include <algorithm>
#include <span>
#include <vector>

#include "image/payload_section.h"
#include "image/pe_image.h"
#include "maker/archive/archive_file.h"
#include "maker/files/output_file.h"
#include "maker/program_image/resource_section.h"
#include "maker/program_image/version_block.h"
#include "port/little_endian.h"
#include "segment/constants_segment.h"
#include "segment/payload_records.h"

namespace setupkit {
namespace {

constexpr std::uint32_t kHeadBytes = 64 * 1024;  // the PE headers, or the segment's texts, lie in these

bool readAt(maker::ArchiveFile& file, std::uint64_t at, std::uint64_t count,
            std::vector<std::uint8_t>* bytes) {
  bytes->resize(static_cast<std::size_t>(count));
  return file.read(at, bytes->size(), bytes->data());
}

// "a.b.c.d" from the VS_FIXEDFILEINFO in a version block: its file version,
// two 32-bit words after the signature and the structure's version.
std::string versionOf(const std::string& block) {
  for (std::size_t at = 0; at + 16 <= block.size(); at += 4) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(block.data()) + at;
    if (port::le32At(bytes) != maker::kFixedFileInfoSignature) continue;
    const std::uint32_t high = port::le32At(bytes + 8);
    const std::uint32_t low = port::le32At(bytes + 12);
    return maker::versionText({static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high),
                               static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low)});
  }
  return "";
}

// The file version of the image whose bytes before its payload section are
// `stub`; empty when it has no version block.
std::string programVersion(std::span<const std::uint8_t> stub, const image::PeHeaders& headers) {
  std::vector<maker::Resource> resources;
  std::string ignored;
  if (!maker::readResources(stub, headers, &resources, &ignored)) return "";
  for (const maker::Resource& resource : resources) {
    if (resource.type == maker::ResourceKey::number(maker::kResourceVersion)) {
      return versionOf(resource.data);
    }
  }
  return "";
}

}  // namespace

bool looksLikeProgram(const std::string& path) {
  maker::ArchiveFile file;
  std::string ignored;
  std::vector<std::uint8_t> start;
  return file.open(path, &ignored) && file.size() >= 2 && readAt(file, 0, 2, &start) &&
         start[0] == 'M' && start[1] == 'Z';
}

bool readSetupProgram(const std::string& path, SetupProgramFile* setup, std::string* fault) {
  maker::ArchiveFile file;
  if (!file.open(path, fault)) return false;
  const std::uint64_t size = file.size();
  std::vector<std::uint8_t> head;
  if (!readAt(file, 0, std::min<std::uint64_t>(size, kHeadBytes), &head)) {
    *fault = file.error();
    return false;
  }
  image::PeHeaders headers;
  std::string reason;
  if (!image::readPeHeaders(head, &headers, &reason)) {
    *fault = "not a setup program: " + reason;
    return false;
  }
  const image::SectionHeader* payload = image::payloadSectionOf(headers);
  if (payload == nullptr) {
    *fault = "a program without a product: it has no payload section (setupkit build adds "
             "one to the stub)";
    return false;
  }
  const std::uint64_t sectionEnd = std::uint64_t{payload->pointerToRawData} + payload->virtualSize;
  if (payload->virtualSize > payload->sizeOfRawData || sectionEnd > size) {
    *fault = "cut short: its payload section needs " + std::to_string(sectionEnd) +
             " bytes, the file has " + std::to_string(size);
    return false;
  }
  std::vector<std::uint8_t> segmentHead;
  if (!readAt(file, payload->pointerToRawData,
              std::min<std::uint32_t>(payload->virtualSize, kHeadBytes), &segmentHead)) {
    *fault = file.error();
    return false;
  }
  segment::SetupConstants constants{};
  std::uint32_t archiveOffset = 0;
  if (!segment::parseConstantsSegmentHead(segmentHead.data(),
                                          static_cast<std::uint32_t>(segmentHead.size()),
                                          payload->virtualSize, &constants, &archiveOffset)) {
    *fault = "its payload section holds no constants segment with a product archive";
    return false;
  }
  setup->archiveAt = payload->pointerToRawData + archiveOffset;
  setup->archiveSize = static_cast<std::uint32_t>(constants.archive.count);
  setup->name = constants.shortcutDescription;
  setup->program = constants.programSuffix;
  if (!setup->program.empty() && setup->program.front() == '\\') setup->program.erase(0, 1);
  std::replace(setup->program.begin(), setup->program.end(), '\\', '/');

  // The records after the archive (the segment's double, the window look,
  // the options), read as the program reads its section, with an empty
  // archive in the archive's place.
  const std::uint32_t afterArchive = archiveOffset + setup->archiveSize;
  std::vector<std::uint8_t> records;
  if (!readAt(file, std::uint64_t{payload->pointerToRawData} + afterArchive,
              payload->virtualSize - afterArchive, &records)) {
    *fault = file.error();
    return false;
  }
  std::vector<std::uint8_t> withoutArchive(segmentHead.data(), segmentHead.data() + archiveOffset);
  std::fill_n(withoutArchive.data() + archiveOffset - 4, 4, std::uint8_t{0});  // the count
  withoutArchive.insert(withoutArchive.end(), records.begin(), records.end());
  segment::PayloadSection section;
  if (!segment::parsePayloadSection(withoutArchive.data(),
                                    static_cast<std::uint32_t>(withoutArchive.size()), &section)) {
    *fault = "its payload section's records after the archive do not parse";
    return false;
  }
  setup->options = section.options;

  std::vector<std::uint8_t> stub;
  if (!readAt(file, 0, payload->pointerToRawData, &stub)) {
    *fault = file.error();
    return false;
  }
  setup->version = programVersion(stub, headers);
  return true;
}

bool writeCarriedArchive(const std::string& path, const SetupProgramFile& setup,
                         const std::string& target, std::string* error) {
  maker::ArchiveFile file;
  if (!file.open(path, error)) return false;
  maker::OutputFile out(target.c_str(), error);
  if (!out.create()) return false;
  std::vector<std::uint8_t> piece;
  for (std::uint32_t done = 0; done < setup.archiveSize;) {
    const std::uint32_t count = std::min<std::uint32_t>(setup.archiveSize - done, 1u << 20);
    if (!readAt(file, std::uint64_t{setup.archiveAt} + done, count, &piece)) {
      *error = file.error();
      return false;
    }
    if (!out.write(reinterpret_cast<const char*>(piece.data()), count)) return false;
    done += count;
  }
  return out.close();
}

}  // namespace setupkit
