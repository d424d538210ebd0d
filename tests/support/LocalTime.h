#pragma once
// A fixed local time for the tests of names and stamps made from the clock.
#include <ctime>

namespace testsupport {

// The broken-down local time of that date (month 1 to 12) and time of day.
inline std::tm LocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

} // namespace testsupport
