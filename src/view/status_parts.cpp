#include "view/status_parts.h"

#include <algorithm>

#include "common/dpi_scale.h"

namespace lumaret {
namespace {

// How far left of the last edge each part ends at 96 DPI; the size grip
// sits to the right of the last one.
constexpr StatusPartEdges offsets_at_96_dpi = {260, 190, 120, 50, 30, 0};

}  // namespace

StatusPartEdges status_part_edges(int right, int dpi, const StatusPartEdges& needed_widths) {
    StatusPartEdges edges{};
    edges[status_part_count - 1] = right;
    for (int part = status_part_count - 1; part > 0; --part) {
        const int width = scale_to_dpi(offsets_at_96_dpi[part - 1], dpi) - scale_to_dpi(offsets_at_96_dpi[part], dpi);
        edges[part - 1] = edges[part] - std::max(width, needed_widths[part]);
    }
    return edges;
}

}  // namespace lumaret
