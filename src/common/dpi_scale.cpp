/*
 * Converts 96 DPI pixel figures to another DPI with integer arithmetic only.
 */
#include "common/dpi_scale.h"

#include <algorithm>
#include <cstdint>

namespace lumaret {

int scale_to_dpi(int pixels, int dpi) {
    const std::int64_t product = std::int64_t{pixels} * dpi;
    const std::int64_t half = standard_dpi / 2;
    // Division truncates toward zero, so half is added with the product's sign: -3 at 144 DPI is
    // (-432 - 48) / 96 = -5.
    const std::int64_t rounded = product >= 0 ? (product + half) / standard_dpi : (product - half) / standard_dpi;
    return static_cast<int>(rounded);
}

int glyph_scale(int dpi) { return std::max(1, (dpi + standard_dpi / 2) / standard_dpi); }

int picture_scale(int dpi) { return std::max(1, dpi / standard_dpi); }

}  // namespace lumaret
