/*
 * Converts text between UTF-16 and the bytes of a given code page. Each direction calls the system
 * twice, first to measure and then to fill, so both calls must get the same input, page and flags.
 * Empty input, input too long for an int and a failed measurement all give an empty result.
 */
#include "platform/win32/win32_code_pages.h"

#include <windows.h>

#include <climits>

namespace lumaret::win32 {

WideString Win32CodePages::to_wide(const std::uint8_t* bytes, std::size_t count, std::int32_t code_page) {
    if (count == 0 || count > INT_MAX) return {};
    const auto* input = reinterpret_cast<const char*>(bytes);
    // With an explicit length no terminator is counted or written, and zeros inside the input are
    // converted like other characters.
    const int size = MultiByteToWideChar(static_cast<UINT>(code_page), 0, input, static_cast<int>(count), nullptr, 0);
    if (size <= 0) return {};
    WideString text(static_cast<std::size_t>(size), u'\0');
    MultiByteToWideChar(static_cast<UINT>(code_page), 0, input, static_cast<int>(count),
                        reinterpret_cast<wchar_t*>(text.data()), size);
    return text;
}

std::string Win32CodePages::to_bytes(const WideString& text, std::int32_t code_page) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const auto* input = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(static_cast<UINT>(code_page), 0, input, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(static_cast<UINT>(code_page), 0, input, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

}  // namespace lumaret::win32
