// The edit view's sizes in pixels of the display it is on.
#pragma once

#include <cstdint>

#include "settings/settings.h"

namespace lumaret {

// The font bitmap's glyph cell drawn at a whole scale, and the view's fixed
// figures scaled to the display's DPI. Every pixel computation of the view
// takes its sizes from here.
struct FontMetrics {
    int cell_width = 8;
    int cell_height = 16;
    int scale = 1;           // each pixel of the bitmap is drawn as a scale x scale block
    int text_area_left = 2;  // the text starts this far from the edit window's left edge
    int caret_width = 1;     // the insert-mode caret bar
    int dpi = 96;            // of the display the main window is on, which the figures above follow
    int zoom = 1;            // the user's glyph scale, min_zoom .. max_zoom, on top of the DPI's
    int glyph_width = 8;     // the bitmap's own cell, before any scale
    int glyph_height = 16;
};

// The metrics for a bitmap whose glyph cells are `bitmap_cell_width` x
// `bitmap_cell_height` pixels, on a display of `dpi`, zoomed by `zoom`
// (held to min_zoom .. max_zoom). The scale is the DPI's whole factor times
// the zoom, so every glyph pixel stays a square block.
FontMetrics font_metrics(int bitmap_cell_width, int bitmap_cell_height, int dpi, int zoom = 1);

// The same font and display at another zoom.
FontMetrics zoomed(const FontMetrics& font, int zoom);

// The pixel `cells` cells of `cell_size` away from `origin`: the edge of a
// column or line counted from the first visible one. A line can be wider than
// 2^31 pixels, so the product is taken in 64 bits and a pixel far outside the
// window is held at +-2^30, where rectangles keep their order and size.
int cell_pixel(std::int64_t cells, int cell_size, int origin);

}  // namespace lumaret
