// Text ranges as a screen reader holds them: two positions kept across edits,
// put back inside the document on every use, and moved or widened by units
// as UI Automation's text ranges are.
#pragma once

#include <cstdint>

#include "automation/text_units.h"
#include "document/line.h"
#include "document/line_table.h"

namespace lumaret {

// Start not after end once clamped; the end is exclusive.
struct TextRange {
    BytePos start;
    BytePos end;

    friend bool operator==(const TextRange&, const TextRange&) = default;
};

enum class Endpoint { start, end };

// A position kept across edits, put back inside the document: before the
// first line is the start, past the last line the end; a negative offset is
// the line's start, an offset past the text (inside or after a terminator)
// the end of the text.
BytePos clamp_position(const LineTable& lines, BytePos pos);
// Clamps both, and start <= end.
TextRange clamp_range(const LineTable& lines, TextRange range);
// -1, 0 or 1 as `a` lies before, at or after `b`.
int compare_positions(BytePos a, BytePos b);
TextRange whole_document(const LineTable& lines);

// The unit holding the range's start: ExpandToEnclosingUnit. At the
// document's end that is an empty character or word, or the last line.
TextRange expand_to_unit(const LineTable& lines, TextRange range, TextUnit unit);
// Moves a position by up to `count` units, stopping at the document's ends,
// and returns how many it moved (negative backwards): MoveEndpointByUnit of
// one endpoint.
int move_endpoint(const LineTable& lines, BytePos& endpoint, TextUnit unit, int count);
// Move: an empty range moves as a position does and stays empty; any other is
// first cut back to the unit holding its start and then covers the unit
// `count` units away, stopping at the last unit that is not empty. A range
// that cannot move at all is left as it was.
int move_range(const LineTable& lines, TextRange& range, TextUnit unit, int count);

// MoveEndpointByUnit and MoveEndpointByRange: one endpoint moves, and takes
// the other along when it passes it, leaving an empty range.
int move_range_endpoint(const LineTable& lines, TextRange& range, Endpoint which, TextUnit unit, int count);
void set_range_endpoint(const LineTable& lines, TextRange& range, Endpoint which, BytePos pos);

}  // namespace lumaret
