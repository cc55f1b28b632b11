// Pixel figures are given for a display of 96 DPI (100 %); on any other
// display they are scaled to its DPI, so texts and controls keep their
// physical size.
#pragma once

namespace lumaret {

inline constexpr int standard_dpi = 96;

// `pixels` x dpi / 96, rounded to the nearest integer with halves away from
// zero. At 96 DPI every figure stays exactly as it is.
int scale_to_dpi(int pixels, int dpi);

// The whole factor the font bitmap and the About logo are drawn at, so that
// each of their pixels becomes a square block and nothing is smoothed:
// dpi / 96 rounded to the nearest integer, halves up, never below 1. That is
// 1 up to 143 DPI, 2 from 144 to 239 and 3 from 240.
int glyph_scale(int dpi);

// The whole factor a picture laid out for 96 DPI is drawn at so that it
// still fits the place its scaled layout gives it: dpi / 96 rounded down,
// never below 1.
int picture_scale(int dpi);

// Scales the figures of one window's layout to that window's DPI.
struct DpiScale {
    int dpi = standard_dpi;
    int operator()(int pixels) const { return scale_to_dpi(pixels, dpi); }
};

}  // namespace lumaret
