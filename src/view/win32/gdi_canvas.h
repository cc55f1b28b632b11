// The paint algorithm's canvas on a window's paint DC: glyphs are block
// transfers from the font atlas, fills are brushes of the nearest colour.
// One canvas lives for one paint and frees its brush when it ends.
#pragma once

#include <windows.h>

#include "platform/canvas.h"
#include "platform/win32/handles.h"
#include "view/geometry.h"

namespace lumaret::win32 {

class GdiCanvas : public Canvas {
public:
    // `font` gives the cell size on screen and the scale the bitmap's cells
    // are drawn at.
    GdiCanvas(HDC target, HDC font_dc, const FontMetrics& font)
        : target_(target),
          font_dc_(font_dc),
          cell_width_(font.cell_width),
          cell_height_(font.cell_height),
          scale_(font.scale) {}

    void fill_rect(const Rect& area, Rgb colour) override;
    void draw_glyph(int x, int y, std::uint8_t glyph, Rgb ink, Rgb background) override;
    void set_pixel(int x, int y, Rgb colour) override;
    void invert_rect(const Rect& area) override;

private:
    HDC target_;
    HDC font_dc_;
    int cell_width_;
    int cell_height_;
    int scale_;
    // The brush of the last fill: a paint fills runs of mostly one or two
    // colours, so it keeps one brush instead of making one per run.
    GdiObject brush_;
    COLORREF brush_colour_ = 0;
};

}  // namespace lumaret::win32
