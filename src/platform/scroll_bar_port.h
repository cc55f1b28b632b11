// The edit window's two scroll bars as the core sets and reads them.
#pragma once

#include "platform/types.h"

namespace lumaret {

enum class ScrollAxis { vertical, horizontal };

// What a scroll bar reports: its range, page, position and thumb-tracking
// position.
struct ScrollBarState {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    int track_pos = 0;
};

class ScrollBarPort {
public:
    virtual ~ScrollBarPort() = default;

    // The system's width of a vertical scroll bar and height of a horizontal one.
    virtual Size system_scroll_bar_sizes() = 0;
    // Sets a bar's range to 0 .. max and its page, redrawing it. The bar shows
    // only while page < max + 1 positions, and it clamps its position into
    // 0 .. max - max(page, 1) + 1 as the system's bars do.
    virtual void set_scroll_range(ScrollAxis axis, int max, int page) = 0;
    // Whether the edit window currently shows that bar.
    virtual bool has_scroll_bar(ScrollAxis axis) = 0;
    // False when the bar cannot be read.
    virtual bool read_scroll_bar(ScrollAxis axis, ScrollBarState& state) = 0;
    // The bar clamps the position to min .. max - page + 1 and redraws.
    virtual void write_scroll_pos(ScrollAxis axis, int pos) = 0;
};

}  // namespace lumaret
