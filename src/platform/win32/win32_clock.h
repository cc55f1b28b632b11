// The local time in the user's locale formats, and the system's tick count.
#pragma once

#include "platform/clock.h"

namespace lumaret::win32 {

class Win32Clock : public Clock {
public:
    std::optional<TimeAndDate> local_time_and_date() override;
    std::uint64_t milliseconds() override;
    void pause(std::uint32_t milliseconds) override;
    std::uint64_t file_time() override;
    std::optional<TimeAndDate> local_time_and_date_of(std::uint64_t file_time) override;
};

}  // namespace lumaret::win32
