#include "automation/text_ranges.h"

#include <algorithm>
#include <utility>

#include "document/positions.h"

namespace lumaret {
namespace {

// The unit that starts at `start`, empty where none does.
TextRange unit_from(const LineTable& lines, BytePos start, UnitKind kind) {
    // next_boundary gives nothing only at the document's end or in a document with no lines, so
    // there the unit is empty.
    return {start, next_boundary(lines, start, kind).value_or(start)};
}

}  // namespace

BytePos clamp_position(const LineTable& lines, BytePos pos) {
    if (lines.count() == 0 || pos.line < 0) return {0, 0};
    if (pos.line >= lines.count()) return document_end(lines);
    return {std::clamp(pos.offset, 0, line_text_length(lines, pos.line)), pos.line};
}

TextRange clamp_range(const LineTable& lines, TextRange range) {
    TextRange clamped{clamp_position(lines, range.start), clamp_position(lines, range.end)};
    if (clamped.start > clamped.end) std::swap(clamped.start, clamped.end);
    return clamped;
}

int compare_positions(BytePos a, BytePos b) {
    const auto order = a <=> b;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

TextRange whole_document(const LineTable& lines) { return {{0, 0}, document_end(lines)}; }

TextRange expand_to_unit(const LineTable& lines, TextRange range, TextUnit unit) {
    const UnitKind kind = unit_kind(unit);
    const BytePos start = clamp_position(lines, range.start);
    // Only the start counts: the range's old end is dropped.
    return unit_from(lines, unit_start(lines, start, kind), kind);
}

int move_endpoint(const LineTable& lines, BytePos& endpoint, TextUnit unit, int count) {
    endpoint = clamp_position(lines, endpoint);
    // The walk never goes further than `count`, so its result fits an int.
    return static_cast<int>(step_boundaries(lines, endpoint, unit_kind(unit), count));
}

int move_range(const LineTable& lines, TextRange& range, TextUnit unit, int count) {
    const UnitKind kind = unit_kind(unit);
    range = clamp_range(lines, range);
    if (count == 0) return 0;
    if (range.start == range.end) {
        BytePos pos = range.start;
        const auto moved = static_cast<int>(step_boundaries(lines, pos, kind, count));
        range = {pos, pos};
        return moved;
    }
    BytePos pos = unit_start(lines, range.start, kind);
    auto moved = static_cast<int>(step_boundaries(lines, pos, kind, count));
    // Forwards the walk may reach the document's end, where no unit starts:
    // the last unit before it is as far as a range can go.
    if (moved > 0 && !starts_unit(lines, pos, kind)) {
        // With "cd" as the last line, moving the character "c" by 3 first walks 2 to the end;
        // stepping back gives 1 and the range covers "d". Starting from "d" this leaves 0.
        pos = previous_boundary(lines, pos, kind).value_or(pos);
        --moved;
    }
    if (moved != 0) range = unit_from(lines, pos, kind);
    return moved;
}

int move_range_endpoint(const LineTable& lines, TextRange& range, Endpoint which, TextUnit unit, int count) {
    range = clamp_range(lines, range);
    BytePos pos = which == Endpoint::start ? range.start : range.end;
    const int moved = move_endpoint(lines, pos, unit, count);
    set_range_endpoint(lines, range, which, pos);
    return moved;
}

void set_range_endpoint(const LineTable& lines, TextRange& range, Endpoint which, BytePos pos) {
    range = clamp_range(lines, range);
    pos = clamp_position(lines, pos);
    if (which == Endpoint::start) {
        range.start = pos;
        if (range.end < pos) range.end = pos;
    } else {
        range.end = pos;
        if (range.start > pos) range.start = pos;
    }
}

}  // namespace lumaret
