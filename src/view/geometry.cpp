/*
 * Derives the view's pixel sizes from the font bitmap, the DPI and the zoom, and turns cell counts
 * into pixels held to a range that fits an int.
 */
#include "view/geometry.h"

#include <algorithm>

#include "common/dpi_scale.h"

namespace lumaret {

FontMetrics font_metrics(int bitmap_cell_width, int bitmap_cell_height, int dpi, int zoom) {
    zoom = std::clamp(zoom, min_zoom, max_zoom);
    const int scale = glyph_scale(dpi) * zoom;
    // The caret bar thickens with the glyphs' strokes; the margin is no glyph.
    return {bitmap_cell_width * scale,
            bitmap_cell_height * scale,
            scale,
            scale_to_dpi(2, dpi),
            scale_to_dpi(1, dpi) * zoom,
            dpi,
            zoom,
            bitmap_cell_width,
            bitmap_cell_height};
}

FontMetrics zoomed(const FontMetrics& font, int zoom) {
    // Starts from the bitmap's own cell: cell_width already holds a scale, and passing it on would
    // scale twice.
    return font_metrics(font.glyph_width, font.glyph_height, font.dpi, zoom);
}

int cell_pixel(std::int64_t cells, int cell_size, int origin) {
    constexpr std::int64_t far = std::int64_t{1} << 30;
    return static_cast<int>(std::clamp(cells * cell_size + origin, -far, far));
}

}  // namespace lumaret
