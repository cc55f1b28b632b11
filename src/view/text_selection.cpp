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

// A change as the positions see it, found once for all of them.
struct Shift {
    BytePos from;
    BytePos to;
    BytePos end;  // right after the inserted bytes
    // A line rewritten whole as one line (an indent, a Replace All, an undo
    // in one pass) keeps the offsets on it, as far as its new text reaches.
    bool whole_line;
    std::int32_t new_text;
    bool joins;

    Shift(const TextChange& change, const LineTable& lines)
        : from(past_break(lines, change.from)),
          to(past_break(lines, change.to)),
          end(end_of_inserted(from, change.inserted, change.inserted_length)),
          whole_line(from.offset == 0 &&
                     ((to == BytePos{0, from.line + 1} && end == to) ||
                      (to == BytePos{lines.length(from.line), from.line} && end.line == from.line))),
          new_text(whole_line ? text_of(change.inserted, change.inserted_length) : 0),
          joins(joins_cr_to_lf(change, lines)) {}

    BytePos map(BytePos position) const {
        const BytePos mapped = follow(position);
        // What stood right after a CR that joins its LF stands at the end of the text.
        if (joins && mapped == end && end.offset > 0) return {end.offset - 1, end.line};
        return mapped;
    }

    BytePos follow(BytePos position) const {
        if (position <= from) return position;
        if (whole_line && position.line == from.line)
            return {position.offset < new_text ? position.offset : new_text, position.line};
        if (position <= to) return end;
        if (position.line == to.line) return {end.offset + (position.offset - to.offset), end.line};
        return {position.offset, position.line + (end.line - to.line)};
    }
};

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
    return Shift(change, lines).map(position);
}

void PositionKeeper::text_changing(const Document& document, const TextChange& change) noexcept {
    const Shift shift(change, document.lines());
    Selection& s = selection_;
    const BytePos caret = shift.map(s.caret);
    if (!(caret == s.caret)) {
        s.caret = caret;
        s.caret_column = no_caret_column;
    }
    s.anchor = shift.map(s.anchor);
    if (!(s.start == s.end)) {
        s.start = shift.map(s.start);
        s.end = shift.map(s.end);
        if (s.start == s.end) s.start = s.end = BytePos{};
    }
    if (search_.origin) search_.origin = shift.map(*search_.origin);
}

}  // namespace lumaret
