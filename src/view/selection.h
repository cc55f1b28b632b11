// The selection and the repaint of the cells whose look it changes.
#pragma once

#include <cstdint>

#include "document/line.h"

namespace lumaret {

struct DocumentView;

// Stores the selection between two positions, in either order. Positions are
// clamped to the document (a line past the end means the end of the last
// line); equal ends store an empty selection as all zero. Only the stretches
// whose selected state changes are repainted.
void set_selection(DocumentView& editor, TextPos a, TextPos b);
// The same with two byte positions on the document's lines, within their text.
void set_selection_bytes(DocumentView& editor, BytePos a, BytePos b);
inline void clear_selection(DocumentView& editor) { set_selection_bytes(editor, BytePos{}, BytePos{}); }
bool has_selection(const DocumentView& editor);

// Repaints the cells from (start column, start line) to (end column, end
// line); lines before the end line include their line-break cell.
void invalidate_text_range(DocumentView& editor, std::int32_t start_col, std::int32_t start_line, std::int32_t end_col,
                           std::int32_t end_line);

// Selects the whole document, the caret at its end.
void select_all(DocumentView& editor);

}  // namespace lumaret
