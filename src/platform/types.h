// Plain value types shared by the core and the port.
#pragma once

#include <cstdint>
#include <string>

namespace lumaret {

// Paths, window texts and messages are UTF-16, as on Windows. The core never
// uses wchar_t, whose size differs between Windows and Linux.
using WideString = std::u16string;

// A Win32-style system error code: 0 is success, 2 file not found, 5 access
// denied, 8 not enough memory, 223 file too large, ...
using ErrorCode = std::uint32_t;

namespace error_code {
inline constexpr ErrorCode success = 0;
inline constexpr ErrorCode file_not_found = 2;
inline constexpr ErrorCode access_denied = 5;
inline constexpr ErrorCode not_enough_memory = 8;
inline constexpr ErrorCode sharing_violation = 32;
inline constexpr ErrorCode invalid_parameter = 87;
inline constexpr ErrorCode call_not_implemented = 120;
inline constexpr ErrorCode filename_exceeds_range = 206;
inline constexpr ErrorCode file_too_large = 223;
}  // namespace error_code

// Client-area pixels; right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
    bool empty() const { return right <= left || bottom <= top; }
};

struct Size {
    int width = 0;
    int height = 0;
};

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

}  // namespace lumaret
