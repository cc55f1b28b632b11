// What the view shows, kept by the view itself: the first visible line and
// column, the scroll bars' ranges and pages, the room the last layout found
// and the status bar's texts. The window's bars and status bar are written
// from here once an action is done (view/view_updates.h) and read only for
// the thumb the user drags.
#pragma once

#include <array>
#include <optional>

#include "platform/status_bar_port.h"
#include "platform/types.h"

namespace lumaret {

// One scroll bar: range 0 .. max, a page and a position, clamped as the
// system's bars clamp them, so that the window's bar shows the same once it
// is given these figures.
struct ScrollBarModel {
    int max = 0;
    int page = 0;
    int pos = 0;
    bool shown = false;

    // As SetScrollInfo with a range and page: an empty range becomes 0 .. 0,
    // the page is cut to the range, the bar hides when it cannot scroll and
    // the position is clamped again.
    void set_range(int range_max, int range_page);
    // The position clamped to 0 .. max - max(page, 1) + 1.
    void set_pos(int position);
    // A hidden bar reads as position 0 and page 1, and so does a page of 0.
    int visible_pos() const { return shown ? pos : 0; }
    int visible_page() const { return shown && page != 0 ? page : 1; }

    friend bool operator==(const ScrollBarModel&, const ScrollBarModel&) = default;
};

struct ViewState {
    ScrollBarModel vertical;
    ScrollBarModel horizontal;
    // The bars as last given to the window; none before the first time.
    std::optional<ScrollBarModel> given_vertical;
    std::optional<ScrollBarModel> given_horizontal;

    // What the last full layout found: the edit window's client area as it
    // would be without bars, the system's bar sizes, and where the status
    // bar's last part ends. A change of the text's extent lays the bars out
    // again from these without asking the window.
    bool laid_out = false;
    Size room_without_bars{};
    Size bar_sizes{};
    int status_right = 0;

    // The status parts' texts as the bar shows them and as they are to be
    // shown, and the widths last measured for them; part 0 is written by
    // its owners directly.
    std::array<std::optional<WideString>, status_part_count> status_shown;
    std::array<std::optional<WideString>, status_part_count> status_wanted;
    std::array<std::optional<int>, status_part_count> status_widths;
    bool position_wanted = false;  // the caret's line, column and byte are to be shown anew
    bool fit_wanted = false;       // every part is to be measured and fitted again

    int held = 0;  // the depth of the ViewUpdates scopes around the current call
};

}  // namespace lumaret
