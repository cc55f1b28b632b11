#include "view/geometry.h"

#include "common/dpi_scale.h"

namespace lumaret {

FontMetrics font_metrics(int bitmap_cell_width, int bitmap_cell_height, int dpi) {
    const int scale = glyph_scale(dpi);
    return {bitmap_cell_width * scale, bitmap_cell_height * scale, scale, scale_to_dpi(2, dpi), scale_to_dpi(1, dpi),
            dpi};
}

}  // namespace lumaret
