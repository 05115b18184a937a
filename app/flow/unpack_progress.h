// The bar that follows the unpacking (the product file's progress =
// "unpack"): instead of the fixed animation after the unpacking, each
// extractProgress event of zipComponent (one after every entry, and one at
// the end) widens progressBar to the share of the product's bytes written
// so far, and the finished screen follows the unpacking at once. The count
// of entries done is kept in progressBar's tag, so the flow keeps its state
// in its controls. Without the setting the flow is as before: no handler is
// bound to the event.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/platform.h"

namespace app::flow {

// Whether this run's bar follows the unpacking: the options' progress
// (run_settings.h).
bool unpackProgress();

// extractProgress of zipComponent: one more entry done.
void onExtractProgress(platform::Platform& platform);

// The bar's width when `entriesDone` entries are out, of a product whose
// entries' weights (each entry's uncompressed size plus one) add up, entry by
// entry, to `cumulative` (one sum per entry): 500 times the share of the
// weight done, truncated; 500 once every entry is done.
std::int32_t unpackedWidth(std::span<const std::uint64_t> cumulative, std::size_t entriesDone);

}  // namespace app::flow
