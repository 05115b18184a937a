// Time conversions and stamping file times.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "port/port.h"
#include "support/scratch_dir.h"
#include "unit/port/port_test_util.h"

namespace {

using port::FileTime;

// Checks the conversions between DOS, Unix, UTC and file times, then stamps a real file and reads
// the times back. A FileTime counts steps of 100 nanoseconds from 1601-01-01 UTC. The conversion
// tests preset their result to this value, and the tables also use it to mark refused input, so a
// refusal has to return false and leave the result untouched. It must therefore differ from every
// time a table expects. readTimes goes around the port, so a mistake in stamping cannot be hidden
// by the same mistake in reading.
constexpr FileTime kUnset = 0xDEADBEEF;

// 2013-05-04 10:20:30 UTC, and 2001-02-03 04:05:06 UTC.
constexpr FileTime kMay2013 = 130121364300000000;
constexpr FileTime kFeb2001 = 126256467060000000;

// The year since 1980 takes the top seven bits, the month four and the day five: 2013-05-04 is (33
// << 9) | (5 << 5) | 4 = 17060. Nothing is checked, so month 13 or day 0 reaches the converter as
// it is.
constexpr std::uint16_t dosDate(int year, int month, int day) {
  return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
// Seconds are kept in steps of two, so an odd second loses one: 10:20:30 is 20480 + 640 + 15 =
// 21135. Second 60 becomes 30, which still fits the five bits and so can be used as bad input.
constexpr std::uint16_t dosTime(int hour, int minute, int second) {
  return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

TEST(PortTimes, DosDateAndTimeAreTakenAsUtc) {
  struct Case {
    const char* label;
    std::uint16_t date, time;
    FileTime expected;  // kUnset: refused
  };
  // 1980 and 2107 are the limits of the seven year bits, 0 and 127. The latest time ends in second
  // 58 because 59 cannot be stored.
  const Case cases[] = {
      {"2013-05-04 10:20:30", dosDate(2013, 5, 4), dosTime(10, 20, 30), kMay2013},
      {"1980-01-01 00:00:00", dosDate(1980, 1, 1), 0, 119600064000000000},
      {"2107-12-31 23:59:58", dosDate(2107, 12, 31), dosTime(23, 59, 58), 159992927980000000},
      {"2012-02-29 12:00:00", dosDate(2012, 2, 29), dosTime(12, 0, 0), 129749904000000000},
      {"month 0", dosDate(2013, 0, 4), 0, kUnset},
      {"month 13", dosDate(2013, 13, 4), 0, kUnset},
      {"day 0", dosDate(2013, 5, 0), 0, kUnset},
      {"April 31", dosDate(2013, 4, 31), 0, kUnset},
      {"2013-02-29", dosDate(2013, 2, 29), 0, kUnset},
      {"2000-02-29: a century divisible by 400 leaps", dosDate(2000, 2, 29), 0, 125962560000000000},
      {"2100-02-29: a century that is not does not", dosDate(2100, 2, 29), 0, kUnset},
      {"hour 24", dosDate(2013, 5, 4), dosTime(24, 0, 0), kUnset},
      {"minute 60", dosDate(2013, 5, 4), dosTime(10, 60, 0), kUnset},
      {"second 60", dosDate(2013, 5, 4), dosTime(10, 20, 60), kUnset},
      {"second 62", dosDate(2013, 5, 4), dosTime(10, 20, 62), kUnset},
  };
  for (const Case& c : cases) {
    FileTime result = kUnset;
    EXPECT_EQ(port::dosDateTimeToFileTime(c.date, c.time, &result), c.expected != kUnset)
        << c.label;
    EXPECT_EQ(result, c.expected) << c.label;
  }
}

TEST(PortTimes, UnixSecondsBecomeTheFileTimeOfThatSecond) {
  struct Case {
    std::int64_t unixSeconds;
    FileTime expected;  // kUnset: refused
  };
  // The offset between the two epochs is 11644473600 seconds: (1367662830 + 11644473600) *
  // 10000000 gives kMay2013. The negative of that offset lands on 0, and one second earlier there
  // is no file time left.
  const Case cases[] = {
      {0, 116444736000000000},
      {1367662830, kMay2013},
      {INT32_MIN, 94969899520000000},  // 1901-12-13 20:45:52
      {-11644473600, 0},               // 1601-01-01 00:00:00
      {-11644473601, kUnset},
  };
  for (const Case& c : cases) {
    FileTime result = kUnset;
    EXPECT_EQ(port::unixTimeToFileTime(c.unixSeconds, &result), c.expected != kUnset)
        << c.unixSeconds;
    EXPECT_EQ(result, c.expected) << c.unixSeconds;
  }
}

TEST(PortTimes, UtcTimesConvertBothWays) {
  const port::UtcTime may{2013, 5, 4, 10, 20, 30, 250};
  FileTime result = kUnset;
  ASSERT_TRUE(port::utcTimeToFileTime(may, &result));
  // A millisecond is 10000 steps, so 250 of them add 2500000.
  EXPECT_EQ(result, kMay2013 + 250 * 10000);
  port::UtcTime back{};
  ASSERT_TRUE(port::fileTimeToUtcTime(result, &back));
  EXPECT_EQ(back.year, 2013);
  EXPECT_EQ(back.month, 5);
  EXPECT_EQ(back.day, 4);
  EXPECT_EQ(back.hour, 10);
  EXPECT_EQ(back.minute, 20);
  EXPECT_EQ(back.second, 30);
  EXPECT_EQ(back.milliseconds, 250);

  // Each entry is wrong in one respect: a year before 1601, February 29 in a common year, second
  // 60, millisecond 1000.
  for (const port::UtcTime& invalid : {port::UtcTime{1600, 12, 31, 0, 0, 0, 0},
                                       port::UtcTime{2013, 2, 29, 0, 0, 0, 0},
                                       port::UtcTime{2013, 5, 4, 0, 0, 60, 0},
                                       port::UtcTime{2013, 5, 4, 0, 0, 0, 1000}}) {
    result = kUnset;
    EXPECT_FALSE(port::utcTimeToFileTime(invalid, &result)) << invalid.year << "-" << invalid.month;
    EXPECT_EQ(result, kUnset);
  }
  // A value with the top bit set is refused, the same limit that FileTimeToSystemTime has on
  // Windows.
  EXPECT_FALSE(port::fileTimeToUtcTime(FileTime{1} << 63, &back));
}

// The access and modification times as the platform itself reports them.
struct StoredTimes {
  FileTime access = 0;
  FileTime modification = 0;
};

bool readTimes(const std::string& nativePath, StoredTimes* times) {
#ifdef _WIN32
  HANDLE file = ::CreateFileA(nativePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILETIME access, modification;
  const BOOL ok = ::GetFileTime(file, nullptr, &access, &modification);
  ::CloseHandle(file);
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  times->access = (FileTime{access.dwHighDateTime} << 32) | access.dwLowDateTime;
  times->modification =
      (FileTime{modification.dwHighDateTime} << 32) | modification.dwLowDateTime;
  return ok != FALSE;
#else
  struct stat info {};
  if (::stat(nativePath.c_str(), &info) != 0) return false;
  const auto toFileTime = [](const timespec& t) {
    // Seconds are moved to the 1601 epoch before scaling. Nanoseconds are divided by 100, which
    // drops any remainder.
    return static_cast<FileTime>((t.tv_sec + 11644473600LL) * 10000000LL + t.tv_nsec / 100);
  };
  times->access = toFileTime(info.st_atim);
  times->modification = toFileTime(info.st_mtim);
  return true;
#endif
}

TEST(PortTimes, FileTimesAreStampedAndANullTimeIsLeftAlone) {
  testing_support::ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  port::Port& os = port::current();
  const std::string path = scratch.child("stamped.txt");
  const port::FileHandle file = os.createForWrite(path.c_str(), port::kAttrNormal);
  ASSERT_NE(file, port::kInvalidHandle);
  const FileTime creation = kFeb2001;
  const FileTime access = kFeb2001;
  const FileTime modification = kMay2013;
  EXPECT_TRUE(os.setFileTimes(file, &creation, &access, &modification));
  const FileTime later = kMay2013 + 10000000;
  // Null for creation and access has to keep what the first call set, so access is still expected
  // to be kFeb2001 while modification moves on by one second.
  EXPECT_TRUE(os.setFileTimes(file, nullptr, nullptr, &later));
  // The writer has to be closed first: readTimes shares reading only, and Windows refuses such an
  // open while a handle with write access exists.
  ASSERT_TRUE(os.close(file));

  StoredTimes stored;
  ASSERT_TRUE(readTimes(scratch.nativeChild("stamped.txt"), &stored));
  EXPECT_EQ(stored.access, kFeb2001);
  EXPECT_EQ(stored.modification, later);

  // Stamping needs a handle opened for writing (Wine stamps through any).
  const port::FileHandle reader = os.openForRead(path.c_str());
  ASSERT_NE(reader, port::kInvalidHandle);
  if (!port_test::runningUnderWine()) {
    EXPECT_FALSE(os.setFileTimes(reader, nullptr, nullptr, &modification));
  }
  EXPECT_TRUE(os.close(reader));
}

}  // namespace
