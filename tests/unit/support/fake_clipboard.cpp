/*
 * Keeps clipboard contents in optional members that a test can read, and converts between code
 * pages and UTF-16 with iconv. The flags make open() or the setters return false and leave the
 * stored data as it was. Both conversions run through convert(), which takes its replacement
 * already encoded in the target charset.
 */
#include "support/fake_clipboard.h"

#include <iconv.h>

#include <cerrno>
#include <string>

namespace lumaret::testing {
namespace {

std::string iconv_name(std::int32_t code_page) {
    switch (code_page) {
        case 0: return "WINDOWS-1252";
        case 65001: return "UTF-8";
        case 437: return "CP437";
        default: return "CP" + std::to_string(code_page);
    }
}

// Converts with iconv; bytes it cannot take are replaced one at a time.
std::string convert(const std::string& from, const std::string& to, const char* input, std::size_t size,
                    std::size_t unit, const std::string& replacement) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(input);
    std::size_t left = size;
    while (left > 0) {
        char* put = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t result = iconv(cd, &in, &left, &put, &room);
        out.append(buffer, static_cast<std::size_t>(put - buffer));
        // A full buffer (E2BIG) only leads to the next round, since iconv has moved `in` and
        // `left` past what it took. Other failures cost one unit: the UTF-8 bytes 41 FF 42 become
        // 41 00, FD FF, 42 00 in UTF-16LE.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += replacement;
            const std::size_t skip = std::min(unit, left);
            in += skip;
            left -= skip;
            // Returns the converter to its initial state before it goes on after the skipped unit.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

bool InMemoryClipboard::open() {
    if (held_by_another_program) return false;
    is_open = true;
    ++opens;
    return true;
}

void InMemoryClipboard::empty() {
    unicode.reset();
    private_data.reset();
    block_data.reset();
}

bool InMemoryClipboard::set_unicode_text(const WideString& text) {
    if (refuses_blocks) return false;
    unicode = text;
    return true;
}

bool InMemoryClipboard::set_private_block(const std::vector<std::uint8_t>& block) {
    if (refuses_blocks) return false;
    private_data = block;
    return true;
}

WideString IconvCodePages::to_wide(const std::uint8_t* bytes, std::size_t count, std::int32_t code_page) {
    const std::string utf16 = convert(iconv_name(code_page), "UTF-16LE", reinterpret_cast<const char*>(bytes), count, 1,
                                      std::string("\xFD\xFF", 2));
    WideString out;
    // Low byte first, so AC 20 gives 0x20AC. The unsigned casts keep a byte of 0x80 or more from
    // spreading its sign over the high byte.
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
        out += static_cast<char16_t>(static_cast<unsigned char>(utf16[i]) |
                                     (static_cast<unsigned char>(utf16[i + 1]) << 8));
    }
    return out;
}

std::string IconvCodePages::to_bytes(const WideString& text, std::int32_t code_page) {
    std::string utf16;
    for (char16_t c : text) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    return convert("UTF-16LE", iconv_name(code_page), utf16.data(), utf16.size(), 2, "?");
}

}  // namespace lumaret::testing
