#include "automation/range_search.h"

#include <algorithm>
#include <cstdint>

#include "document/positions.h"
#include "find/search.h"

namespace lumaret {
namespace {

// A match at [at, at + length) of a line as a range of whole positions.
TextRange match_range(const LineTable& lines, std::int32_t line, std::int32_t at, std::int32_t length) {
    const std::int32_t text_end = line_text_length(lines, line);
    const BytePos start{std::min(at, text_end), line};
    if (at + length <= text_end) return {start, {at + length, line}};
    return {start, {0, line + 1}};
}

std::uint8_t folded(std::uint8_t byte, bool match_case) {
    return !match_case && byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte;
}

// The first offset in [from, to) where the bytes stand, reading the line
// where it lies: a line holding the line gap is searched before the gap,
// across it and after it, so that the search moves no bytes.
std::int32_t first_match(const LineBytes& l, std::span<const std::uint8_t> bytes, bool match_case, std::int32_t from,
                         std::int32_t to) {
    if (l.gap_at >= l.length)
        return first_match_in_line(Line{const_cast<std::uint8_t*>(l.data), nullptr, nullptr, 0, l.length}, bytes,
                                   match_case, from, to);
    const auto length = static_cast<std::int32_t>(bytes.size());
    const std::int32_t across = std::max(from, l.gap_at - length + 1);
    const Line before{const_cast<std::uint8_t*>(l.data), nullptr, nullptr, 0, l.gap_at};
    const std::int32_t found = first_match_in_line(before, bytes, match_case, from, std::min(to, across));
    if (found >= 0) return found;
    for (std::int32_t at = across; at < std::min(to, l.gap_at); ++at) {
        if (at + length > l.length) break;
        std::int32_t i = 0;
        while (i < length && folded(l[at + i], match_case) == folded(bytes[static_cast<std::size_t>(i)], match_case))
            ++i;
        if (i == length) return at;
    }
    const Line after{const_cast<std::uint8_t*>(l.after), nullptr, nullptr, 0, l.length};
    return first_match_in_line(after, bytes, match_case, std::max(from, l.gap_at), to);
}

// The first (or last) offset of a line where a match lies inside the range.
std::int32_t match_in_line(const LineTable& lines, const TextRange& range, std::int32_t line,
                           std::span<const std::uint8_t> bytes, bool backward, bool match_case) {
    const LineBytes l = lines.bytes(line);
    const auto length = static_cast<std::int32_t>(bytes.size());
    const std::int32_t from = line == range.start.line ? range.start.offset : 0;
    // A match must end by the range's end, which on the line before an end
    // at offset 0 is after the terminator.
    const std::int32_t end = line == range.end.line ? range.end.offset : l.length;
    const std::int32_t to = end - length + 1;
    std::int32_t found = first_match(l, bytes, match_case, from, to);
    if (!backward) return found;
    for (std::int32_t later = found; later >= 0; later = first_match(l, bytes, match_case, later + 1, to)) {
        found = later;
    }
    return found;
}

}  // namespace

std::optional<TextRange> find_in_range(const LineTable& lines, TextRange range, std::span<const std::uint8_t> bytes,
                                       bool backward, bool ignore_case) {
    // No line is longer than 2^31 - 1 bytes, so a longer text matches nowhere.
    if (bytes.empty() || bytes.size() > std::size_t{INT32_MAX} || lines.count() == 0) return std::nullopt;
    range = clamp_range(lines, range);
    const auto length = static_cast<std::int32_t>(bytes.size());
    const std::int32_t step = backward ? -1 : 1;
    const std::int32_t stop = (backward ? range.start.line : range.end.line) + step;
    for (std::int32_t line = backward ? range.end.line : range.start.line; line != stop; line += step) {
        const std::int32_t at = match_in_line(lines, range, line, bytes, backward, !ignore_case);
        if (at >= 0) return match_range(lines, line, at, length);
    }
    return std::nullopt;
}

}  // namespace lumaret
