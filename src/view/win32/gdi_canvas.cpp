#include "view/win32/gdi_canvas.h"

namespace lumaret::win32 {
namespace {

COLORREF colour_ref(Rgb colour) { return RGB(colour.r, colour.g, colour.b); }
RECT to_rect(const Rect& area) { return RECT{area.left, area.top, area.right, area.bottom}; }

}  // namespace

void GdiCanvas::fill_rect(const Rect& area, Rgb colour) {
    HBRUSH brush = CreateSolidBrush(GetNearestColor(target_, colour_ref(colour)));
    const RECT rect = to_rect(area);
    FillRect(target_, &rect, brush);
    DeleteObject(brush);
}

// A monochrome source paints its white (ink) bits in the target's background
// colour and its black bits in the target's text colour.
void GdiCanvas::draw_glyph(int x, int y, std::uint8_t glyph, Rgb ink, Rgb background) {
    SetBkColor(target_, colour_ref(ink));
    SetTextColor(target_, colour_ref(background));
    BitBlt(target_, x, y, cell_width_, cell_height_, font_dc_, (glyph % 32) * cell_width_,
           (glyph / 32) * cell_height_, SRCCOPY);
}

void GdiCanvas::set_pixel(int x, int y, Rgb colour) { SetPixel(target_, x, y, colour_ref(colour)); }

void GdiCanvas::invert_rect(const Rect& area) {
    const RECT rect = to_rect(area);
    InvertRect(target_, &rect);
}

}  // namespace lumaret::win32
