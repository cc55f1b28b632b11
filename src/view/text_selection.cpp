#include "view/text_selection.h"

#include <cstring>

#include "document/document.h"
#include "view/search_state.h"

namespace lumaret {
namespace {

bool on_a_line(BytePos pos, const LineTable& lines) {
    return pos.offset >= 0 && pos.line >= 0 && pos.line < lines.count() &&
           pos.offset <= text_length(lines.bytes(pos.line));
}

// An offset at the end of a line ending with LF is the start of the next line.
BytePos past_break(const LineTable& lines, BytePos at) {
    const LineBytes line = lines.bytes(at.line);
    const bool after_lf = line.length > 0 && at.offset >= line.length && line[line.length - 1] == byte_lf;
    return after_lf && at.line + 1 < lines.count() ? BytePos{0, at.line + 1} : at;
}

// The position right after `count` bytes put at `from`.
BytePos end_of_inserted(BytePos from, const std::uint8_t* bytes, std::int32_t count) {
    BytePos end{from.offset + count, from.line};
    const std::uint8_t* rest = bytes;
    const std::uint8_t* const stop = bytes + count;
    while (rest != stop) {
        const void* lf = std::memchr(rest, byte_lf, static_cast<std::size_t>(stop - rest));
        if (lf == nullptr) break;
        rest = static_cast<const std::uint8_t*>(lf) + 1;
        end = {static_cast<std::int32_t>(stop - rest), end.line + 1};
    }
    return end;
}

// The length of the text of a line made of `count` bytes ending as they do.
std::int32_t text_of(const std::uint8_t* bytes, std::int32_t count) {
    if (count > 0 && bytes[count - 1] == byte_lf) return count - (count > 1 && bytes[count - 2] == byte_cr ? 2 : 1);
    return count;
}

// Whether the change leaves a CR right before an LF that follows it, so that
// the CR becomes part of a terminator and the text ends before it.
bool joins_cr_to_lf(const TextChange& change, const LineTable& lines) {
    const LineBytes last = lines.bytes(change.to.line);
    if (change.to.offset >= last.length || last[change.to.offset] != byte_lf) return false;
    if (change.inserted_length > 0) return change.inserted[change.inserted_length - 1] == byte_cr;
    return change.from.offset > 0 && lines.bytes(change.from.line)[change.from.offset - 1] == byte_cr;
}

BytePos map_position(BytePos position, const TextChange& change, BytePos from, BytePos to, BytePos end,
                     const LineTable& lines) {
    if (position <= from) return position;
    // A line rewritten whole as one line (an indent, a Replace All, an undo
    // in one pass) keeps the offsets on it, as far as its new text reaches.
    const bool broken = to == BytePos{0, from.line + 1} && end == to;
    const bool last = to == BytePos{lines.length(from.line), from.line} && end.line == from.line;
    if (from.offset == 0 && (broken || last) && position.line == from.line) {
        const std::int32_t text = text_of(change.inserted, change.inserted_length);
        return {position.offset < text ? position.offset : text, position.line};
    }
    if (position <= to) return end;
    if (position.line == to.line) return {end.offset + (position.offset - to.offset), end.line};
    return {position.offset, position.line + (end.line - to.line)};
}

}  // namespace

const char* check_invariants(const Selection& selection, const LineTable& lines) {
    if (!on_a_line(selection.caret, lines)) return "the caret lies on a line";
    if (!on_a_line(selection.anchor, lines)) return "the anchor lies on a line";
    if (selection.start == BytePos{} && selection.end == BytePos{}) return nullptr;
    if (!on_a_line(selection.start, lines) || !on_a_line(selection.end, lines)) return "the selection lies on lines";
    if (!(selection.start < selection.end)) return "the selection starts before it ends";
    return nullptr;
}

BytePos map_through(BytePos position, const TextChange& change, const LineTable& lines) noexcept {
    const BytePos from = past_break(lines, change.from);
    const BytePos to = past_break(lines, change.to);
    const BytePos end = end_of_inserted(from, change.inserted, change.inserted_length);
    const BytePos mapped = map_position(position, change, from, to, end, lines);
    // What stood right after a CR that joins its LF stands at the end of the text.
    if (mapped == end && end.offset > 0 && joins_cr_to_lf(change, lines)) return {end.offset - 1, end.line};
    return mapped;
}

void PositionKeeper::text_changing(const Document& document, const TextChange& change) noexcept {
    const LineTable& lines = document.lines();
    Selection& s = selection_;
    const BytePos caret = map_through(s.caret, change, lines);
    if (!(caret == s.caret)) {
        s.caret = caret;
        s.caret_column = no_caret_column;
    }
    s.anchor = map_through(s.anchor, change, lines);
    if (!(s.start == s.end)) {
        s.start = map_through(s.start, change, lines);
        s.end = map_through(s.end, change, lines);
        if (s.start == s.end) s.start = s.end = BytePos{};
    }
    if (search_.origin) search_.origin = map_through(*search_.origin, change, lines);
}

}  // namespace lumaret
