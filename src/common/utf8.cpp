/*
 * Converts between UTF-8 and UTF-16 without ever failing: malformed input becomes U+FFFD and
 * conversion carries on. Decoding goes through decode_one one sequence at a time, encoding through
 * append_code_point.
 */
#include "common/utf8.h"

namespace lumaret {
namespace {

void append_code_point(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool is_high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The length of the well-formed sequence at the start of `bytes` and its code
// point, or a length of 0 when there is none.
struct Decoded {
    std::size_t length = 0;
    char32_t code_point = 0;
};

// Needs at least one byte, as the lead is read before any size check.
Decoded decode_one(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {1, lead};
    // Leads C0, C1 and F5 up can only start overlong or out-of-range forms.
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return {};
    }
    // The smallest code point each length may carry, indexed by length; a lower value is an
    // overlong form.
    constexpr char32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Keeps the lead's payload bits: five, four or three for lengths 2, 3 and 4. E2 82 AC starts
    // with 2, then grows to 0x82 and 0x20AC.
    char32_t value = lead & (0x7F >> length);
    if (bytes.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < lowest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {length, value};
}

}  // namespace

WideString utf8_to_wide(std::string_view bytes) {
    WideString out;
    // No sequence yields more units than it has bytes, so this is enough.
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const Decoded d = decode_one(bytes);
        if (d.length == 0) {
            out += u'\uFFFD';
            // Only one byte is skipped, so a valid sequence right after a bad byte is still found.
            // A cut-off E2 82 gives two U+FFFD.
            bytes.remove_prefix(1);
            continue;
        }
        if (d.code_point >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
            out += static_cast<char16_t>(0xD800 + ((d.code_point - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((d.code_point - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(d.code_point);
        }
        bytes.remove_prefix(d.length);
    }
    return out;
}

std::string wide_to_utf8(const WideString& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (is_high_surrogate(c) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            append_code_point(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // The low surrogate has been used up with its partner; visiting it again would add a
            // stray U+FFFD.
            ++i;
        } else if (is_high_surrogate(c) || is_low_surrogate(c)) {
            append_code_point(out, 0xFFFD);
        } else {
            append_code_point(out, c);
        }
    }
    return out;
}

}  // namespace lumaret
