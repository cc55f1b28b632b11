// Text ranges on the screen: the lines the edit window shows, the position a
// point names, the cells a range covers, and the selection and scrolling a
// screen reader asks for. Each costs time for the lines it shows or names. A
// document with no lines yet (while one is built) has only position (0, 0).
#pragma once

#include <vector>

#include "automation/text_ranges.h"
#include "platform/types.h"

namespace lumaret {

struct DocumentView;

// The lines on screen, the one cut off at the bottom included, each with its
// terminator; empty at the first line when no row is shown.
TextRange visible_range(const DocumentView& view);
// The position before the character nearer a point in client pixels, as a
// click there puts the caret.
BytePos position_at_point(const DocumentView& view, int x, int y);
// Client-pixel cell rectangles of the visible part of a range, one per visible
// line it touches, a line's terminator being the cell after its text; an
// empty range gives the cell of the position it names (one cell past the
// text at a line's end), when that is visible.
std::vector<Rect> range_rectangles(const DocumentView& view, TextRange range);
// Selects as a mouse selection would: the anchor at the start and the caret
// at the end. Refused, false, while a macro is recorded, as clicks are, and
// in a document with no lines yet.
bool select_range(DocumentView& view, TextRange range);
// Scrolls the range's first line to the top of the view, or its last line to
// the bottom, and its start's column into view when it is outside.
void scroll_range_into_view(DocumentView& view, TextRange range, bool align_to_top);

}  // namespace lumaret
