// Repainting the parts of the edit window that an edit changed.
#pragma once

#include <cstdint>

namespace lumaret {

class Editor;

// Repaints a line from a column to the right edge.
void repaint_line_from(Editor& editor, std::int32_t line, std::int32_t column);
// Repaints everything below a line.
void repaint_below(Editor& editor, std::int32_t line);

}  // namespace lumaret
