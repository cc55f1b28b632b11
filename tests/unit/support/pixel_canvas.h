// A canvas that draws into an RGB pixel buffer from the font bitmap's glyphs,
// clipped to the area being painted as a window's paint context is.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace lumaret::testing {

// The glyph cells of a one-bit-per-pixel font bitmap (.bmp) file.
class GlyphBitmap {
public:
    // Reads resources/font437.bmp, the built-in font.
    static GlyphBitmap built_in();
    explicit GlyphBitmap(const std::string& bmp_path);

    int width() const { return width_; }
    int height() const { return height_; }
    int cell_width() const { return width_ / 32; }
    int cell_height() const { return height_ / 8; }
    // Whether pixel (x, y) of glyph `glyph`'s cell is ink.
    bool ink(int glyph, int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<bool> bits_;  // top-down, row after row
};

class PixelCanvas : public Canvas {
public:
    // Each pixel of a glyph is drawn as a `scale` x `scale` block.
    PixelCanvas(int width, int height, const GlyphBitmap& font, Rgb fill = {255, 0, 255}, int scale = 1);

    void fill_rect(const Rect& area, Rgb colour) override;
    void draw_glyph(int x, int y, std::uint8_t glyph, Rgb ink, Rgb background) override;
    void set_pixel(int x, int y, Rgb colour) override;
    void invert_rect(const Rect& area) override;

    // Drawing outside the clip area is dropped; the whole canvas by default.
    void clip_to(const Rect& area) { clip_ = area; }
    Rgb at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool inside(int x, int y) const;
    int width_;
    int height_;
    const GlyphBitmap& font_;
    int scale_;
    Rect clip_;
    std::vector<Rgb> pixels_;
};

}  // namespace lumaret::testing
