// SOURCE_DATE_EPOCH, the reproducible-builds convention: when a maker sets
// it, no entry's time is later than it, so a tree copied or checked out
// with new (or finer or coarser) times still packs to the same bytes.
#pragma once

#include <vector>

#include "maker/archive/archive_builder.h"
#include "port/port.h"

namespace maker {

// The time of SOURCE_DATE_EPOCH's text: a decimal count of seconds since
// 1970-01-01 00:00 UTC (digits only, at most that of 9999-12-31). False for
// any other text.
bool sourceDateEpochTime(const char* text, port::FileTime* time);

// Gives every time of every item later than `limit` the value `limit`;
// earlier times stay as they are.
void clampEntryTimes(std::vector<ArchiveItem>* items, port::FileTime limit);

}  // namespace maker
