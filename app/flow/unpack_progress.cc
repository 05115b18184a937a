// The bar that follows the unpacking (see unpack_progress.h).
#include "app/flow/unpack_progress.h"

#include <string>
#include <vector>

#include "app/flow/control_properties.h"
#include "app/flow/run_settings.h"
#include "segment/constants_segment.h"
#include "unzip/archive.h"

namespace app::flow {
namespace {

inline constexpr std::int32_t kFullWidth = 500;

// The carried archive's entries' weights, summed entry by entry; read once,
// through the reader, where the image holds the archive.
const std::vector<std::uint64_t>& cumulativeWeights() {
  // Computed at the first call and kept for the run, so the constants must be loaded by then. An
  // archive that does not open leaves the list empty for good, which unpackedWidth turns into a
  // full bar.
  static const std::vector<std::uint64_t> sums = [] {
    std::vector<std::uint64_t> out;
    const segment::ByteBlockView& archive = segment::setupConstants().archive;
    unzip::ArchiveHandle* handle = unzip::archiveOpen(
        archive.bytes, static_cast<std::uint32_t>(archive.count), unzip::KIND_MEMORY);
    if (handle == nullptr) return out;
    std::uint64_t sum = 0;
    unzip::ArchiveEntry entry{};
    // The first index that gives no entry ends the loop; no count is asked for beforehand.
    for (std::int32_t index = 0; unzip::archiveGetEntry(handle, index, &entry) == unzip::ARC_OK;
         ++index) {
      // The extra one lets an empty file move the sum too, and keeps the total above zero for the
      // later division: sizes 0 and 99 give the sums 1 and 101.
      sum += entry.uncompressedSize + 1;
      out.push_back(sum);
    }
    unzip::archiveClose(handle);
    return out;
  }();
  return sums;
}

}  // namespace

bool unpackProgress() { return runSettings().options.unpackProgress; }

std::int32_t unpackedWidth(std::span<const std::uint64_t> cumulative, std::size_t entriesDone) {
  // Also catches the closing event, whose count goes one past the number of entries.
  if (cumulative.empty() || entriesDone >= cumulative.size()) return kFullWidth;
  if (entriesDone == 0) return 0;
  const std::uint64_t done = cumulative[entriesDone - 1];
  // Multiplied before dividing, or the integer share would be 0: with sums 1 and 101, one entry
  // done gives 1 * 500 / 101 = 4.
  return static_cast<std::int32_t>(done * kFullWidth / cumulative.back());
}

void onExtractProgress(platform::Platform& platform) {
  const platform::ControlAddress tag{kSetupWindowId, kProgressBar, platform::kTag};
  const platform::Value counted = platform.getProperty(tag);
  std::size_t done = 0;
  // An empty tag has no digits and so counts as 0 entries done.
  for (char digit : counted.asText()) {
    if (digit >= '0' && digit <= '9') done = done * 10 + static_cast<std::size_t>(digit - '0');
  }
  ++done;
  platform.setProperty(tag, platform::Value::ofText(std::to_string(done)));
  setWidth(platform, kProgressBar, unpackedWidth(cumulativeWeights(), done));
}

}  // namespace app::flow
