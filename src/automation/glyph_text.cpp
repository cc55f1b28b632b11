#include "automation/glyph_text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "common/heap_allocator.h"

namespace lumaret {
namespace {

// What the font draws for each byte, from the sheet its generator builds: the
// IBM PC's symbols for the control bytes and 0x7F, the code page's letters,
// lines and shades above 0x7F.
constexpr std::array<char16_t, 256> drawn_glyphs = {
    0x2400, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0x00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 0x08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 0x10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 0x18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 0x20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 0x28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 0x38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 0x40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 0x48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 0x50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 0x58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 0x60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 0x68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 0x70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 0x78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 0xC8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 0xD8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 0xE8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

char16_t text_glyph(std::uint8_t byte) { return byte == byte_tab ? char16_t{byte_tab} : drawn_glyphs[byte]; }

// The bytes a line gives to a range: offsets [first, second).
std::pair<std::int32_t, std::int32_t> span_in(const LineTable& lines, const TextRange& range, std::int32_t line) {
    return {line == range.start.line ? range.start.offset : 0,
            line == range.end.line ? range.end.offset : lines.length(line)};
}

}  // namespace

char16_t glyph_character(std::uint8_t byte) {
    if (byte == byte_tab || byte == byte_cr || byte == byte_lf) return byte;
    return drawn_glyphs[byte];
}

std::optional<std::vector<std::uint8_t>> glyph_bytes(std::u16string_view text) {
    // Sorted by character, built once, so each character is a binary search.
    static const std::array<std::pair<char16_t, std::uint8_t>, 256> by_glyph = [] {
        std::array<std::pair<char16_t, std::uint8_t>, 256> table{};
        for (int byte = 0; byte < 256; ++byte) table[byte] = {drawn_glyphs[byte], static_cast<std::uint8_t>(byte)};
        std::sort(table.begin(), table.end());
        return table;
    }();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size());
    for (const char16_t c : text) {
        if (c < 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(c));
            continue;
        }
        const auto found = std::lower_bound(by_glyph.begin(), by_glyph.end(), std::pair<char16_t, std::uint8_t>{c, 0});
        if (found == by_glyph.end() || found->first != c) return std::nullopt;
        bytes.push_back(found->second);
    }
    return bytes;
}

std::optional<std::u16string> range_text(const LineTable& lines, TextRange range, std::int64_t max_length,
                                         std::int64_t limit) {
    if (lines.count() == 0) return std::u16string();
    range = clamp_range(lines, range);
    constexpr std::int64_t unbounded = std::numeric_limits<std::int64_t>::max();
    const std::int64_t wanted = max_length < 0 ? unbounded : max_length;
    // Counting stops as soon as the text is known to be long enough or too
    // long, so a short read of a huge range touches only the lines it reads.
    const std::int64_t enough = std::min(wanted, limit < unbounded ? limit + 1 : limit);
    std::int64_t total = 0;
    for (std::int32_t line = range.start.line; line <= range.end.line && total < enough; ++line) {
        const auto [begin, end] = span_in(lines, range, line);
        total += end - begin;
    }
    const std::int64_t size = std::min(total, wanted);
    if (size > limit) return std::nullopt;

    std::u16string text;
    if (!try_allocate([&] { text.resize(static_cast<std::size_t>(size)); })) return std::nullopt;
    std::int64_t at = 0;
    for (std::int32_t line = range.start.line; at < size; ++line) {
        const LineBytes l = lines.bytes(line);
        const std::int32_t text_end = text_length(l);
        const auto [begin, end] = span_in(lines, range, line);
        for (std::int32_t offset = begin; offset < end && at < size; ++offset) {
            const std::uint8_t byte = l[offset];
            text[static_cast<std::size_t>(at++)] = offset < text_end ? text_glyph(byte) : char16_t{byte};
        }
    }
    return text;
}

}  // namespace lumaret
