// SOURCE_DATE_EPOCH: its text read as whole seconds since 1970 or refused,
// and the clamp that lowers later times to it and leaves earlier ones.
#include "maker/archive/source_date_epoch.h"

#include <gtest/gtest.h>

#include "port/calendar.h"

namespace {

// Where 1970 lies on FileTime's scale, which begins earlier. Expected times are this plus seconds
// times the ticks in a second.
constexpr port::FileTime kUnixEpoch = port::calendar::kUnixEpochFileTime;
constexpr port::FileTime kSecond = port::calendar::kTicksPerSecond;

TEST(SourceDateEpoch, TextIsWholeSecondsSince1970) {
  struct Case {
    const char* text;
    bool valid;
    port::FileTime time;
  };
  // The accepted range runs from 0 to the last second of the year 9999, and one second more is
  // refused. The row of nines does not fit in 64 bits, so it must not wrap into a valid time.
  // Signs, spaces, exponents and fractions are refused too.
  const Case cases[] = {
      {"0", true, kUnixEpoch},
      {"1700000000", true, kUnixEpoch + 1700000000 * kSecond},
      {"253402300799", true, kUnixEpoch + 253402300799 * kSecond},  // 9999-12-31 23:59:59
      {"253402300800", false, 0},
      {"99999999999999999999999", false, 0},
      {"", false, 0},
      {"-1", false, 0},
      {"+5", false, 0},
      {" 5", false, 0},
      {"17e8", false, 0},
      {"1700000000.5", false, 0},
  };
  for (const Case& c : cases) {
    port::FileTime time = 0;
    EXPECT_EQ(c.valid, maker::sourceDateEpochTime(c.text, &time)) << '"' << c.text << '"';
    // After a refusal nothing is assumed about the output value.
    if (c.valid) {
      EXPECT_EQ(c.time, time) << c.text;
    }
  }
}

TEST(SourceDateEpoch, LaterTimesTakeItEarlierOnesStay) {
  const port::FileTime limit = kUnixEpoch + 1700000000 * kSecond;
  // The content is null because only the times matter here.
  std::vector<maker::ArchiveItem> items = {
      {"new/", {limit + 1, limit + 5 * kSecond + 1234567, limit + 3}, nullptr},
      {"old.txt", {limit - 1, limit - 7654321, 0}, nullptr},
      {"mixed.txt", {limit, limit + 1, limit - 2 * kSecond - 1}, nullptr},
  };
  // The three times of an item are lowered one by one: in mixed.txt only the one a tick over the
  // limit changes. Later times become exactly the limit, losing their part of a second, and 0
  // stays 0.
  maker::clampEntryTimes(&items, limit);
  const maker::EntryTimes expected[] = {
      {limit, limit, limit},
      {limit - 1, limit - 7654321, 0},
      {limit, limit, limit - 2 * kSecond - 1},
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(expected[i].modification, items[i].times.modification) << items[i].name;
    EXPECT_EQ(expected[i].access, items[i].times.access) << items[i].name;
    EXPECT_EQ(expected[i].creation, items[i].times.creation) << items[i].name;
  }
}

}  // namespace
