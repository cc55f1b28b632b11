/*
 * Loads a one-bit BMP sheet of glyphs into one flag per pixel, and paints glyphs and rectangles
 * into a colour array in memory. Drawing is cut to the clip rectangle and the canvas by one shared
 * test, so callers may pass areas that stick out. Rectangles are half-open: right and bottom are
 * not painted.
 */
#include "support/pixel_canvas.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lumaret::testing {
namespace {

// Starts from the highest byte: 34 12 in hex with size 2 gives 0x1234. Reading past the end throws
// from at().
std::uint32_t little_endian(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + static_cast<std::size_t>(i));
    return value;
}

}  // namespace

GlyphBitmap GlyphBitmap::built_in() { return GlyphBitmap(std::string(LUMARET_RESOURCES_DIR) + "/font437.bmp"); }

GlyphBitmap::GlyphBitmap(const std::string& bmp_path) {
    std::ifstream in(bmp_path, std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 62 bytes cover the 14-byte file header, a 40-byte info header and two 4-byte colours. A file
    // that can't be opened reads as empty and ends here too.
    if (file.size() < 62 || file[0] != 'B' || file[1] != 'M') throw std::runtime_error("not a bmp: " + bmp_path);
    const std::uint32_t pixels_at = little_endian(file, 10, 4);
    const std::uint32_t header_size = little_endian(file, 14, 4);
    width_ = static_cast<int>(little_endian(file, 18, 4));
    const auto raw_height = static_cast<std::int32_t>(little_endian(file, 22, 4));
    if (little_endian(file, 28, 2) != 1) throw std::runtime_error("not one bit per pixel: " + bmp_path);
    // A negative height in a BMP means the rows are stored top down; the sign is needed again when
    // rows are fetched.
    height_ = raw_height < 0 ? -raw_height : raw_height;
    // The colour table says which index is white; white is ink.
    const std::size_t palette = 14 + header_size;
    const bool one_is_white = file.at(palette + 4) + file.at(palette + 5) + file.at(palette + 6) >
                              file.at(palette) + file.at(palette + 1) + file.at(palette + 2);
    // Rows are padded to whole 4-byte units: a width of 33 takes 8 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width_) + 31) / 32) * 4;
    bits_.resize(static_cast<std::size_t>(width_ * height_));
    for (int y = 0; y < height_; ++y) {
        // Bottom-up files hold the top row last, so with a height of 128, y = 0 comes from stored
        // row 127.
        const int stored_row = raw_height < 0 ? y : height_ - 1 - y;
        for (int x = 0; x < width_; ++x) {
            const unsigned char byte = file.at(pixels_at + stored_row * stride + static_cast<std::size_t>(x / 8));
            // The leftmost pixel is the highest bit: x = 10 is bit 5 of the row's second byte.
            const bool set = (byte >> (7 - x % 8)) & 1;
            bits_[static_cast<std::size_t>(y * width_ + x)] = set == one_is_white;
        }
    }
}

// Glyphs lie 32 to a row, so glyph 65 is in column 1 of row 2. x and y must stay within the cell,
// or a neighbouring glyph is read.
bool GlyphBitmap::ink(int glyph, int x, int y) const {
    const int left = (glyph % 32) * cell_width();
    const int top = (glyph / 32) * cell_height();
    return bits_[static_cast<std::size_t>((top + y) * width_ + left + x)];
}

PixelCanvas::PixelCanvas(int width, int height, const GlyphBitmap& font, Rgb fill, int scale)
    : width_(width),
      height_(height),
      font_(font),
      scale_(scale),
      clip_{0, 0, width, height},
      pixels_(static_cast<std::size_t>(width * height), fill) {}

// The canvas bounds are tested besides the clip, so a clip larger than the canvas can't lead to an
// index outside the pixels.
bool PixelCanvas::inside(int x, int y) const {
    return x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom && x >= 0 && x < width_ && y >= 0 &&
           y < height_;
}

void PixelCanvas::set_pixel(int x, int y, Rgb colour) {
    if (inside(x, y)) pixels_[static_cast<std::size_t>(y * width_ + x)] = colour;
}

void PixelCanvas::fill_rect(const Rect& area, Rgb colour) {
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) set_pixel(x, y, colour);
    }
}

void PixelCanvas::draw_glyph(int x, int y, std::uint8_t glyph, Rgb ink, Rgb background) {
    for (int dy = 0; dy < font_.cell_height() * scale_; ++dy) {
        for (int dx = 0; dx < font_.cell_width() * scale_; ++dx) {
            // Dividing by the scale repeats font pixels: at scale 2, dx 0 and 1 both read column
            // 0. Pixels without ink are painted as well, covering what was there.
            set_pixel(x + dx, y + dy, font_.ink(glyph, dx / scale_, dy / scale_) ? ink : background);
        }
    }
}

void PixelCanvas::invert_rect(const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            // Pixels are changed in place here, not through set_pixel, so the bounds test has to
            // be made first. Inverting the same area twice restores it.
            if (!inside(x, y)) continue;
            Rgb& p = pixels_[static_cast<std::size_t>(y * width_ + x)];
            p = {static_cast<std::uint8_t>(255 - p.r), static_cast<std::uint8_t>(255 - p.g),
                 static_cast<std::uint8_t>(255 - p.b)};
        }
    }
}

}  // namespace lumaret::testing
