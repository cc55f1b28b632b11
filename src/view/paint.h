// Drawing the document: every byte of a line is one glyph cell of the font
// bitmap, tabs fill the cells up to the next stop, and the paint covers every
// pixel of the update area without erasing first.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "view/geometry.h"

namespace lumaret {

struct DocumentView;

// The colour of space and tab marks: halfway from a cell's background to its ink.
Rgb mark_colour(Rgb background, Rgb ink);

// Which lines a paint draws and how: the first of them at y 0, column 0 at
// `first_x`, in cells of `font`.
struct PaintFrame {
    const FontMetrics& font;
    std::int32_t first_line;
    std::int32_t end_line;  // past the last line drawn
    std::int64_t first_x;
    bool show_selection;
};

// Paints `update` with the frame's lines, and the background below them.
void paint_lines(const DocumentView& editor, Canvas& canvas, const Rect& update, const PaintFrame& frame);

// Paints `update` (client pixels of the edit window): the margin, the lines
// from the first visible one, the selection and the caret.
void paint_edit_view(const DocumentView& editor, Canvas& canvas, const Rect& update);

}  // namespace lumaret
