// The current local time, formatted as the user's locale writes it, a steady
// count of milliseconds, and a wait.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/types.h"

namespace lumaret {

struct TimeAndDate {
    WideString time;  // the locale's time format
    WideString date;  // the locale's short date format
};

class Clock {
public:
    virtual ~Clock() = default;
    // Nothing when either cannot be formatted.
    virtual std::optional<TimeAndDate> local_time_and_date() = 0;
    // The time now as the system's file times count it: 100 ns units since
    // 1601, UTC.
    virtual std::uint64_t file_time() = 0;
    // A file time in the user's local time, formatted as above.
    virtual std::optional<TimeAndDate> local_time_and_date_of(std::uint64_t file_time) = 0;
    // A count of milliseconds that only goes forward, for measuring how long
    // something takes; its start means nothing.
    virtual std::uint64_t milliseconds() = 0;
    // Waits about this long before returning.
    virtual void pause(std::uint32_t milliseconds) = 0;
};

}  // namespace lumaret
