// The clock: moments in UTC to the second, and as the local time zone shows them.
#pragma once

#include <cstdint>
#include <string>

namespace quorvex::os {

// A moment in UTC, to the second.
struct UtcTime {
  int Year = 1970;
  int Month = 1;
  int Day = 1;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  friend auto operator<=>(const UtcTime&, const UtcTime&) = default;
};
// This moment.
UtcTime UtcNow();
// Seconds since 1970-01-01 00:00:00 UTC.
std::int64_t SecondsSinceEpoch(const UtcTime& time);
// A moment given in seconds since 1970 in UTC, as "yyyy-mm-dd hh:mm:ss" in the local time
// zone.
std::string LocalTimeText(std::int64_t secondsSinceEpoch);

}  // namespace quorvex::os
