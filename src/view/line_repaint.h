// Repainting the parts of the edit window that an edit changed.
#pragma once

#include <cstdint>

namespace lumaret {

struct DocumentView;

// Repaints a line from a column to the right edge.
void repaint_line_from(DocumentView& editor, std::int32_t line, std::int32_t column);
// Repaints everything below a line.
void repaint_below(DocumentView& editor, std::int32_t line);

}  // namespace lumaret
