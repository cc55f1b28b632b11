#include "view/win32/gdi_canvas.h"

namespace lumaret::win32 {
namespace {

COLORREF colour_ref(Rgb colour) { return RGB(colour.r, colour.g, colour.b); }
RECT to_rect(const Rect& area) { return RECT{area.left, area.top, area.right, area.bottom}; }

}  // namespace

void GdiCanvas::fill_rect(const Rect& area, Rgb colour) {
    const COLORREF wanted = colour_ref(colour);
    if (!brush_ || brush_colour_ != wanted) {
        brush_.reset(CreateSolidBrush(GetNearestColor(target_, wanted)));
        brush_colour_ = wanted;
    }
    const RECT rect = to_rect(area);
    FillRect(target_, &rect, static_cast<HBRUSH>(brush_.get()));
}

// A monochrome source paints its white (ink) bits in the target's background
// colour and its black bits in the target's text colour.
void GdiCanvas::draw_glyph(int x, int y, std::uint8_t glyph, Rgb ink, Rgb background) {
    SetBkColor(target_, colour_ref(ink));
    SetTextColor(target_, colour_ref(background));
    if (scale_ == 1) {
        BitBlt(target_, x, y, cell_width_, cell_height_, font_dc_, (glyph % 32) * cell_width_,
               (glyph / 32) * cell_height_, SRCCOPY);
        return;
    }
    // A whole scale repeats every source pixel as a block; no stretch mode
    // then blends or drops any, but COLORONCOLOR says so outright.
    const int source_width = cell_width_ / scale_;
    const int source_height = cell_height_ / scale_;
    SetStretchBltMode(target_, COLORONCOLOR);
    StretchBlt(target_, x, y, cell_width_, cell_height_, font_dc_, (glyph % 32) * source_width,
               (glyph / 32) * source_height, source_width, source_height, SRCCOPY);
}

void GdiCanvas::set_pixel(int x, int y, Rgb colour) { SetPixel(target_, x, y, colour_ref(colour)); }

void GdiCanvas::invert_rect(const Rect& area) {
    const RECT rect = to_rect(area);
    InvertRect(target_, &rect);
}

}  // namespace lumaret::win32
