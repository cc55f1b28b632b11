/*
 * Derives the view's pixel sizes from the glyph bitmap and the DPI, and turns cell counts into
 * pixels.
 */
#include "view/geometry.h"

#include <algorithm>

#include "common/dpi_scale.h"

namespace lumaret {

FontMetrics font_metrics(int bitmap_cell_width, int bitmap_cell_height, int dpi) {
    const int scale = glyph_scale(dpi);
    return {bitmap_cell_width * scale, bitmap_cell_height * scale, scale,
            scale_to_dpi(2, dpi),      scale_to_dpi(1, dpi),       dpi};
}

int cell_pixel(std::int64_t cells, int cell_size, int origin) {
    constexpr std::int64_t far = std::int64_t{1} << 30;
    // Counts may be negative: -3 cells of 16 pixels from origin 0 give -48, above the window.
    return static_cast<int>(std::clamp(cells * cell_size + origin, -far, far));
}

}  // namespace lumaret
