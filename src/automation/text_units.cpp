#include "automation/text_units.h"

#include <algorithm>

#include "document/positions.h"
#include "document/words.h"

namespace lumaret {
namespace {

bool is_document_start(BytePos pos) { return pos.line == 0 && pos.offset == 0; }

// Where word_right stops inside a line's text: a byte that is not blank and
// not of the class before it (before offset 0 counts as blank).
bool starts_run(const LineTable& lines, BytePos pos) {
    // If a to d share a class, "ab  cd" has runs starting at 0 and 4: offset 1 continues a run and
    // 2 is blank.
    const CharClass here = char_class(lines, pos.offset, pos.line);
    return here != CharClass::blank && here != char_class(lines, pos.offset - 1, pos.line);
}

std::optional<BytePos> previous_word_boundary(const LineTable& lines, BytePos pos) {
    for (std::int32_t offset = pos.offset - 1; offset >= 0; --offset) {
        if (starts_run(lines, {offset, pos.line})) return BytePos{offset, pos.line};
    }
    if (pos.line == 0) return is_document_start(pos) ? std::nullopt : std::optional<BytePos>(BytePos{0, 0});
    return BytePos{line_text_length(lines, pos.line - 1), pos.line - 1};
}

std::int64_t step_characters(const LineTable& lines, BytePos& pos, std::int64_t count) {
    const std::int32_t last = lines.count() - 1;
    std::int64_t moved = 0;
    if (count > 0) {
        for (std::int64_t rest = count;;) {
            const std::int64_t room = line_text_length(lines, pos.line) - pos.offset;
            if (rest <= room) {
                pos.offset += static_cast<std::int32_t>(rest);
                return moved + rest;
            }
            pos.offset += static_cast<std::int32_t>(room);
            moved += room;
            rest -= room;
            if (pos.line == last) return moved;
            // The terminator, one character however many bytes it has.
            pos = {0, pos.line + 1};
            ++moved;
            --rest;
        }
    }
    for (std::int64_t rest = -count; rest > 0;) {
        if (rest <= pos.offset) {
            pos.offset -= static_cast<std::int32_t>(rest);
            return moved - rest;
        }
        moved -= pos.offset;
        rest -= pos.offset;
        pos.offset = 0;
        if (pos.line == 0) return moved;
        pos = {line_text_length(lines, pos.line - 1), pos.line - 1};
        --moved;
        --rest;
    }
    return moved;
}

std::int64_t step_lines(const LineTable& lines, BytePos& pos, std::int64_t count) {
    const std::int32_t last = lines.count() - 1;
    std::int64_t moved = 0;
    if (count > 0) {
        if (pos.line < last) {
            moved = std::min<std::int64_t>(count, last - pos.line);
            pos = {0, pos.line + static_cast<std::int32_t>(moved)};
        }
        const BytePos end = document_end(lines);
        // The end of the last line's text is one more boundary after its start. In three lines, 5
        // steps from the first give 2 line starts and then the end, 3 in all; if the last line is
        // empty its start is the end, and the answer is 2.
        if (moved < count && pos != end) {
            pos = end;
            ++moved;
        }
        return moved;
    }
    std::int64_t rest = -count;
    if (pos.offset > 0) {
        pos.offset = 0;
        moved = -1;
        --rest;
    }
    const std::int64_t lines_up = std::min<std::int64_t>(rest, pos.line);
    pos.line -= static_cast<std::int32_t>(lines_up);
    return moved - lines_up;
}

}  // namespace

UnitKind unit_kind(TextUnit unit) {
    switch (unit) {
        case TextUnit::character: return UnitKind::character;
        case TextUnit::format:
        case TextUnit::word: return UnitKind::word;
        case TextUnit::line:
        case TextUnit::paragraph: return UnitKind::line;
        case TextUnit::page:
        case TextUnit::document: return UnitKind::document;
    }
    // A value UI Automation may add later is larger than every unit known.
    return UnitKind::document;
}

BytePos document_end(const LineTable& lines) {
    if (lines.count() == 0) return {0, 0};
    const std::int32_t last = lines.count() - 1;
    return {line_text_length(lines, last), last};
}

bool is_boundary(const LineTable& lines, BytePos pos, UnitKind kind) {
    if (is_document_start(pos) || pos == document_end(lines)) return true;
    switch (kind) {
        case UnitKind::character: return true;
        case UnitKind::word: return pos.offset == line_text_length(lines, pos.line) || starts_run(lines, pos);
        case UnitKind::line: return pos.offset == 0;
        case UnitKind::document: return false;
    }
    return false;
}

std::optional<BytePos> next_boundary(const LineTable& lines, BytePos pos, UnitKind kind) {
    if (lines.count() == 0 || pos == document_end(lines)) return std::nullopt;
    if (kind == UnitKind::word) return word_right(lines, pos).pos;
    step_boundaries(lines, pos, kind, 1);
    return pos;
}

std::optional<BytePos> previous_boundary(const LineTable& lines, BytePos pos, UnitKind kind) {
    if (lines.count() == 0 || is_document_start(pos)) return std::nullopt;
    if (kind == UnitKind::word) return previous_word_boundary(lines, pos);
    step_boundaries(lines, pos, kind, -1);
    return pos;
}

BytePos unit_start(const LineTable& lines, BytePos pos, UnitKind kind) {
    switch (kind) {
        case UnitKind::character: return pos;
        case UnitKind::word:
            // previous_word_boundary looks only left of `pos`, so a position already on a boundary
            // would otherwise slip to the word before.
            return is_boundary(lines, pos, kind) ? pos : previous_word_boundary(lines, pos).value_or(pos);
        case UnitKind::line: return {0, pos.line};
        case UnitKind::document: return {0, 0};
    }
    return pos;
}

bool starts_unit(const LineTable& lines, BytePos pos, UnitKind kind) {
    // An empty last line starts at the document's end, which the test below would reject.
    if (kind == UnitKind::line) return pos.offset == 0;
    return pos != document_end(lines) && unit_start(lines, pos, kind) == pos;
}

std::int64_t step_boundaries(const LineTable& lines, BytePos& pos, UnitKind kind, std::int64_t count) {
    if (lines.count() == 0 || count == 0) return 0;
    switch (kind) {
        case UnitKind::character: return step_characters(lines, pos, count);
        case UnitKind::line: return step_lines(lines, pos, count);
        case UnitKind::document: {
            const BytePos target = count > 0 ? document_end(lines) : BytePos{0, 0};
            // There is one boundary each way, so a larger count still moves by 1, and by 0 when
            // already there.
            if (pos == target) return 0;
            pos = target;
            return count > 0 ? 1 : -1;
        }
        case UnitKind::word: break;
    }
    std::int64_t moved = 0;
    // Comparing with != serves both signs, as `moved` goes towards `count` by one each round.
    for (; moved != count; moved += count > 0 ? 1 : -1) {
        const std::optional<BytePos> next =
            count > 0 ? next_boundary(lines, pos, kind) : previous_boundary(lines, pos, kind);
        if (!next) break;
        pos = *next;
    }
    return moved;
}

}  // namespace lumaret
