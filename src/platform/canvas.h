// A surface the paint algorithm draws on, in client pixels of the edit window.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace lumaret {

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void fill_rect(const Rect& area, Rgb colour) = 0;
    // Copies glyph cell `glyph` of the font bitmap to (x, y): ink bits in
    // `ink`, the rest in `background`.
    virtual void draw_glyph(int x, int y, std::uint8_t glyph, Rgb ink, Rgb background) = 0;
    virtual void set_pixel(int x, int y, Rgb colour) = 0;
    virtual void invert_rect(const Rect& area) = 0;
};

}  // namespace lumaret
