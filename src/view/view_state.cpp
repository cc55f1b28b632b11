/*
 * Clamps as it stores, with max set before the page and position that depend on it.
 */
#include "view/view_state.h"

#include <algorithm>

namespace lumaret {

void ScrollBarModel::set_range(int range_max, int range_page) {
    max = std::max(range_max, 0);
    page = std::clamp(range_page, 0, max + 1);
    shown = std::max(page, 1) < max + 1;
    set_pos(pos);
}

void ScrollBarModel::set_pos(int position) {
    // With max 99 and page 20 the highest position is 80.
    const int highest = std::max(0, max - std::max(page, 1) + 1);
    pos = std::clamp(position, 0, highest);
}

}  // namespace lumaret
