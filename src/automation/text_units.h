// The units a screen reader walks a document by, and where each begins and
// ends. Positions here are whole: a line and a byte offset no greater than
// the line's text length, since a terminator is one unit and has no position
// inside it; the position after a terminator is the next line's start.
#pragma once

#include <cstdint>
#include <optional>

#include "document/line.h"
#include "document/line_table.h"

namespace lumaret {

// UI Automation's text units, with its values.
enum class TextUnit : int { character = 0, format = 1, word = 2, line = 3, paragraph = 4, page = 5, document = 6 };

// The units the document has: a character is one byte, or a whole line
// terminator; a word runs from one stop of word_right to the next; a line
// holds its terminator. Format has no runs of its own and Page no pages, so
// each falls to the next larger unit, as UI Automation asks of providers.
enum class UnitKind { character, word, line, document };
UnitKind unit_kind(TextUnit unit);

BytePos document_end(const LineTable& lines);

// Every unit starts and ends on a boundary; the document's start and end are
// boundaries of every unit. Nothing past the document's ends.
bool is_boundary(const LineTable& lines, BytePos pos, UnitKind kind);
std::optional<BytePos> next_boundary(const LineTable& lines, BytePos pos, UnitKind kind);
std::optional<BytePos> previous_boundary(const LineTable& lines, BytePos pos, UnitKind kind);

// The start of the unit that holds `pos`. A position is held by the unit it
// starts, so the document's end holds an empty character and word; but a
// line holds every position up to its end, the last line's end included.
BytePos unit_start(const LineTable& lines, BytePos pos, UnitKind kind);
// Whether a unit that is not empty, or an empty last line, starts here.
bool starts_unit(const LineTable& lines, BytePos pos, UnitKind kind);

// Moves `pos` by up to `count` boundaries (backwards when negative) and
// returns how many it crossed. Characters move a line at a time, so the cost
// follows the lines crossed, not the bytes.
std::int64_t step_boundaries(const LineTable& lines, BytePos& pos, UnitKind kind, std::int64_t count);

}  // namespace lumaret
