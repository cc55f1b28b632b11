#include "document/words.h"

#include <algorithm>

#include "document/line_table.h"
#include "document/positions.h"

namespace lumaret {
namespace {

bool has_line(const LineTable& lines, std::int32_t line) { return line >= 0 && line < lines.count(); }

// Word moves read a line where it lies, so that they leave a line gap open.
std::int32_t text_length_of(const LineTable& lines, std::int32_t line) {
    return has_line(lines, line) ? line_text_length(lines, line) : 0;
}

// Walks right from `p`, where the run of class `run` was left: blanks are
// passed and turn the run blank, so the walk stops at the first byte of a
// different non-blank class, or at the end of the line's text.
BytePos scan_right(const LineTable& lines, BytePos p, CharClass run) {
    const std::int32_t end = text_length_of(lines, p.line);
    for (; p.offset < end; ++p.offset) {
        const CharClass here = char_class(lines, p.offset, p.line);
        if (here == CharClass::blank) {
            run = CharClass::blank;
        } else if (here != run) {
            break;
        }
    }
    p.offset = std::min(p.offset, end);
    return p;
}

}  // namespace

bool is_word_byte(std::uint8_t byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '_';
}

CharClass byte_class(std::uint8_t byte) {
    if (is_word_byte(byte)) return CharClass::word;
    if (byte == byte_tab || byte == byte_lf || byte == byte_cr || byte == ' ') return CharClass::blank;
    return CharClass::other;
}

CharClass char_class(const LineTable& lines, std::int32_t offset, std::int32_t line) {
    if (!has_line(lines, line) || offset < 0) return CharClass::blank;
    const LineBytes bytes = lines.bytes(line);
    return offset < bytes.length ? byte_class(bytes[offset]) : CharClass::blank;
}

WordMove word_right(const LineTable& lines, BytePos from) {
    if (from.offset >= text_length_of(lines, from.line)) {
        // Only the end of a text leads to the next line, whose leading blanks
        // are passed as if the terminator had started a blank run.
        if (from.line >= lines.count() - 1) return {from, false};
        return {scan_right(lines, {0, from.line + 1}, CharClass::blank), true};
    }
    const CharClass run = char_class(lines, from.offset, from.line);
    return {scan_right(lines, {from.offset + 1, from.line}, run), true};
}

WordMove word_left(const LineTable& lines, BytePos from) {
    if (from.offset <= 0 && from.line <= 0) return {from, false};
    BytePos p = from.offset <= 0 ? BytePos{text_length_of(lines, from.line - 1), from.line - 1}
                                 : BytePos{from.offset - 1, from.line};
    CharClass run = char_class(lines, p.offset, p.line);
    for (; p.offset > 0; --p.offset) {
        const CharClass before = char_class(lines, p.offset - 1, p.line);
        if (run == CharClass::blank && before != CharClass::blank) {
            run = before;
        } else if (before != run) {
            break;
        }
    }
    return {p, true};
}

WordRange word_range_at(const LineTable& lines, std::int32_t offset, std::int32_t line) {
    const std::int32_t end_of_text = text_length_of(lines, line);
    const std::int32_t p = std::clamp(offset, 0, end_of_text);
    const auto class_at = [&](std::int32_t at) { return char_class(lines, at, line); };

    // The anchor prefers the byte under the click, then a blank run that goes
    // on to the right, then the run just before the click, and at the start of
    // the line the run just after it.
    std::int32_t anchor = p;
    CharClass run = CharClass::blank;
    if (p < end_of_text && class_at(p) != CharClass::blank) {
        run = class_at(p);
    } else if (p + 1 < end_of_text && class_at(p + 1) == CharClass::blank) {
        // Several blanks: the anchor stays on the blank under the click.
    } else if (p > 0) {
        if (class_at(p - 1) != CharClass::blank) {
            anchor = p - 1;
            run = class_at(anchor);
        }
    } else if (p + 1 < end_of_text) {
        anchor = p + 1;
        run = class_at(anchor);
    }

    std::int32_t start = anchor;
    while (start > 0 && class_at(start - 1) == run) --start;
    std::int32_t end = anchor + 1;
    while (end < end_of_text && class_at(end) == run) ++end;
    return {start, std::min(end, end_of_text)};
}

}  // namespace lumaret
