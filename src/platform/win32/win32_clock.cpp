#include "platform/win32/win32_clock.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace lumaret::win32 {

std::optional<TimeAndDate> Win32Clock::local_time_and_date() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t time[MAX_PATH];
    wchar_t date[MAX_PATH];
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, MAX_PATH) == 0) return std::nullopt;
    if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, MAX_PATH) == 0) return std::nullopt;
    return TimeAndDate{from_wide(time), from_wide(date)};
}

std::uint64_t Win32Clock::milliseconds() { return GetTickCount64(); }

void Win32Clock::pause(std::uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace lumaret::win32
