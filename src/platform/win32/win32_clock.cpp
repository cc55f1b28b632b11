/*
 * Gives the current time as text, as a 64-bit file time or as a tick count, and turns a stored
 * file time back into text. Both text paths end in format, which expects local time, so a UTC file
 * time is converted first. No state is kept between calls.
 */
#include "platform/win32/win32_clock.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace lumaret::win32 {

namespace {

std::optional<TimeAndDate> format(const SYSTEMTIME& now) {
    wchar_t time[MAX_PATH];
    wchar_t date[MAX_PATH];
    // Either call answering 0 drops both texts, so a time never comes without its date.
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, MAX_PATH) == 0) return std::nullopt;
    if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, MAX_PATH) == 0) return std::nullopt;
    return TimeAndDate{from_wide(time), from_wide(date)};
}

}  // namespace

std::optional<TimeAndDate> Win32Clock::local_time_and_date() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return format(now);
}

std::uint64_t Win32Clock::file_time() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

std::optional<TimeAndDate> Win32Clock::local_time_and_date_of(std::uint64_t file_time) {
    // The low half comes first: 0x0000000200000001 splits into low 1 and high 2, undoing the join
    // in file_time.
    const FILETIME utc{static_cast<DWORD>(file_time), static_cast<DWORD>(file_time >> 32)};
    SYSTEMTIME universal;
    SYSTEMTIME local;
    if (!FileTimeToSystemTime(&utc, &universal) || !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
        return std::nullopt;
    }
    return format(local);
}

std::uint64_t Win32Clock::milliseconds() { return GetTickCount64(); }

void Win32Clock::pause(std::uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace lumaret::win32
