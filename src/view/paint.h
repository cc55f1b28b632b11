// Drawing the document: every byte of a line is one glyph cell of the font
// bitmap, tabs fill the cells up to the next stop, and the paint covers every
// pixel of the update area without erasing first.
#pragma once

#include <cstdint>

#include "platform/canvas.h"

namespace lumaret {

struct DocumentView;

// The colour of space and tab marks: halfway from a cell's background to its ink.
Rgb mark_colour(Rgb background, Rgb ink);

// Paints `update` (client pixels of the edit window).
void paint_edit_view(const DocumentView& editor, Canvas& canvas, const Rect& update);

}  // namespace lumaret
