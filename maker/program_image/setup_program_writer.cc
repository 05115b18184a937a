// Writing a setup program in pieces (see setup_program_writer.h).
#include "maker/program_image/setup_program_writer.h"

#include <algorithm>
#include <vector>

#include "image/image_checksum.h"
#include "maker/files/output_file.h"
#include "port/little_endian.h"

namespace maker {
namespace {

inline constexpr std::size_t kCopyPiece = std::size_t{1} << 20;

// The output file with the image checksum taken of every byte written.
class ChecksummedOutput {
 public:
  ChecksummedOutput(const std::string& path, std::uint64_t checkSumOffset, std::string* error)
      : file_(path.c_str(), error), checksum_(checkSumOffset) {}

  bool create() { return file_.create(); }
  bool write(const char* bytes, std::size_t size) {
    checksum_.add({reinterpret_cast<const std::uint8_t*>(bytes), size});
    return file_.write(bytes, size);
  }
  bool write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }
  // Puts the checksum at its offset and closes the file.
  bool finish(std::uint64_t checkSumOffset) {
    const std::uint32_t sum = checksum_.finish();
    std::string field;
    port::appendLe32(&field, sum);
    return file_.rewrite(checkSumOffset, field) && file_.close();
  }

 private:
  OutputFile file_;
  image::ImageChecksum checksum_;
};

}  // namespace

bool planSetupProgram(std::span<const std::uint8_t> stub, std::uint64_t archiveSize,
                      SetupProgramPlan* plan, std::string* reason) {
  plan->archiveSize = archiveSize;
  return constantsSegmentFrame(archiveSize, &plan->frame, reason) &&
         payloadImageStart(stub, plan->frame.head.size() + archiveSize + plan->frame.tail.size(),
                           &plan->start, reason);
}

bool writeSetupProgram(const std::string& path, const SetupProgramPlan& plan,
                       ArchiveFile& archive, std::string* error) {
  ChecksummedOutput out(path, plan.start.checkSumOffset, error);
  if (!out.create() || !out.write(plan.start.bytes) || !out.write(plan.frame.head)) return false;
  std::vector<char> piece(kCopyPiece);
  for (std::uint64_t at = 0; at < plan.archiveSize;) {
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(plan.archiveSize - at, kCopyPiece));
    if (!archive.read(at, count, reinterpret_cast<std::uint8_t*>(piece.data()))) {
      *error = archive.error();
      return false;
    }
    if (!out.write(piece.data(), count)) return false;
    at += count;
  }
  const std::string padding(static_cast<std::size_t>(plan.start.padding), '\0');
  return out.write(plan.frame.tail) && out.write(padding) && out.finish(plan.start.checkSumOffset);
}

}  // namespace maker
