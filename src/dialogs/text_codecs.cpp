/*
 * Converts between raw bytes and the text of an edit box, one pair of functions for each form. The
 * UTF-8 pair hands its work to the shared converters, while the hexadecimal and UTF-16 pairs work
 * unit by unit here. Showing bytes can lose some of them, so a round trip need not return the
 * input.
 */
#include "dialogs/text_codecs.h"

#include <algorithm>

#include "common/utf8.h"

namespace lumaret {
namespace {

int hex_value(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

}  // namespace

WideString hex_text(std::basic_string_view<std::uint8_t> bytes) {
    constexpr char16_t digits[] = u"0123456789ABCDEF";
    WideString text;
    // Enough for every line break: 40 bytes take 80 digits and two breaks, 84 characters.
    text.reserve(bytes.size() * 2 + bytes.size() / 16 * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0 && i % 16 == 0) text += u"\r\n";
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

Bytes hex_bytes(const WideString& text) {
    Bytes bytes;
    bytes.reserve(text.size() / 2);
    // -1 means that no high nibble is waiting; it lives across line breaks, so a pair may be split
    // by one.
    int high = -1;
    for (const char16_t c : text) {
        if (c == u'\r' || c == u'\n') continue;
        // The -1 of a non-digit becomes 0, so "A1 B" gives A1 0B.
        const int value = std::max(hex_value(c), 0);
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | value));
            high = -1;
        }
    }
    return bytes;
}

WideString utf8_text(std::basic_string_view<std::uint8_t> bytes) {
    return utf8_to_wide(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Bytes utf8_bytes(const WideString& text) {
    const std::string utf8 = wide_to_utf8(text);
    return Bytes(utf8.begin(), utf8.end());
}

WideString utf16_text(std::basic_string_view<std::uint8_t> bytes) {
    WideString text;
    // Written as i + 1 < size because size - 1 would wrap for an empty view.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (unit == 0) break;
        text += unit;
    }
    return text;
}

Bytes utf16_bytes(const WideString& text) {
    Bytes bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

}  // namespace lumaret
