// Days are counted from 1601-01-01 with the proleptic Gregorian calendar,
// using the era-based day-count formulas (400-year cycles of 146097 days).
#include "port/calendar.h"

namespace port::calendar {
namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kMinYear = 1601;
constexpr std::int64_t kMaxYear = 30827;
// Days from 0000-03-01 to 1601-01-01 in the day count below.
constexpr std::int64_t kDaysTo1601 = 584'694;

bool isLeapYear(std::int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(std::int64_t year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12, because it indexes the table directly.
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 0000-03-01 (years start in March so leap days fall last).
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  // January and February count as the last months of the year before, so 1601-01-01 is handled as
  // part of year 1600.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = year / 400;  // years here are positive
  const std::int64_t yearOfEra = year - era * 400;
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: April gives 155
  // / 5 = 31, May gives 308 / 5 = 61.
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // For 1601-01-01 the era is 4, the year of the era 0 and the day of the year 306, so the result
  // is 4 * 146097 + 306 = 584694, the value of kDaysTo1601.
  return era * 146'097 + dayOfEra;
}

// The inverse of daysFromCivil. Days must not be negative, since the division truncates toward
// zero.
void civilFromDays(std::int64_t days, std::int64_t* year, std::int64_t* month,
                   std::int64_t* day) {
  const std::int64_t era = days / 146'097;
  const std::int64_t dayOfEra = days - era * 146'097;
  // Takes the leap days out before dividing by 365. The last term is for the leap day that ends an
  // era: day 146096 gives 145999 / 365 = 399, where without it 146000 / 365 would give year 400.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Turns the month formula round: day 30 gives 152 / 153 = 0, still March, and day 31 gives 157 /
  // 153 = 1, April.
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  *day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  *month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  *year = yearOfEra + era * 400 + (*month <= 2 ? 1 : 0);
}

// Fills `time` from seconds since 1601 plus milliseconds; false past 30827.
bool fromSeconds(std::int64_t seconds, std::int64_t milliseconds, UtcTime* time) {
  std::int64_t year = 0, month = 0, day = 0;
  civilFromDays(seconds / kSecondsPerDay + kDaysTo1601, &year, &month, &day);
  // Tested before the first field is written, so a refusal leaves *time untouched.
  if (year < kMinYear || year > kMaxYear) return false;
  const std::int64_t secondOfDay = seconds % kSecondsPerDay;
  time->year = static_cast<std::uint16_t>(year);
  time->month = static_cast<std::uint16_t>(month);
  time->day = static_cast<std::uint16_t>(day);
  // Second 3725 of a day comes out as 1 hour, 2 minutes and 5 seconds.
  time->hour = static_cast<std::uint16_t>(secondOfDay / 3600);
  time->minute = static_cast<std::uint16_t>(secondOfDay / 60 % 60);
  time->second = static_cast<std::uint16_t>(secondOfDay % 60);
  time->milliseconds = static_cast<std::uint16_t>(milliseconds);
  return true;
}

}  // namespace

// The bit fields can hold more than a calendar allows: a zero date gives month 0 and day 0, and
// the seconds can reach 62. toFileTime refuses such values.
UtcTime fromDos(std::uint16_t dosDate, std::uint16_t dosTime) {
  return UtcTime{
      static_cast<std::uint16_t>((dosDate >> 9) + 1980),
      static_cast<std::uint16_t>((dosDate >> 5) & 0x0F),
      static_cast<std::uint16_t>(dosDate & 0x1F),
      static_cast<std::uint16_t>(dosTime >> 11),
      static_cast<std::uint16_t>((dosTime >> 5) & 0x3F),
      static_cast<std::uint16_t>((dosTime & 0x1F) * 2),
      0,
  };
}

bool isValid(const UtcTime& time) {
  // The month range is tested before daysInMonth uses the month as an index.
  return time.year >= kMinYear && time.year <= kMaxYear && time.month >= 1 &&
         time.month <= 12 && time.day >= 1 && time.day <= daysInMonth(time.year, time.month) &&
         time.hour <= 23 && time.minute <= 59 && time.second <= 59 && time.milliseconds <= 999;
}

bool toFileTime(const UtcTime& time, FileTime* fileTime) {
  if (!isValid(time)) return false;
  // Not negative, as isValid has ruled out years before 1601. The end of year 30827 still lies
  // below 2^63 ticks, so the signed sum cannot overflow.
  const std::int64_t days = daysFromCivil(time.year, time.month, time.day) - kDaysTo1601;
  const std::int64_t seconds =
      days * kSecondsPerDay + time.hour * 3600 + time.minute * 60 + time.second;
  *fileTime = static_cast<FileTime>(seconds * kTicksPerSecond +
                                    time.milliseconds * kTicksPerMillisecond);
  return true;
}

bool fromFileTime(FileTime fileTime, UtcTime* time) {
  // Keeps the cast below from turning negative, which the divisions rely on.
  if (fileTime >= (FileTime{1} << 63)) return false;
  const auto ticks = static_cast<std::int64_t>(fileTime);
  // Ticks below a millisecond are dropped: 12345678 ticks give 1 second and 234 milliseconds, so a
  // round trip can lose up to 9999 ticks.
  return fromSeconds(ticks / kTicksPerSecond, ticks % kTicksPerSecond / kTicksPerMillisecond,
                     time);
}

bool fromUnixSeconds(std::int64_t unixSeconds, UtcTime* time) {
  // Makes sure the sum below is never negative.
  if (unixSeconds < -kUnixEpochSeconds) return false;
  // Past 30827 fromSeconds refuses; keep the sum far from overflowing first.
  if (unixSeconds > INT64_C(1) << 50) return false;
  return fromSeconds(unixSeconds + kUnixEpochSeconds, 0, time);
}

}  // namespace port::calendar
