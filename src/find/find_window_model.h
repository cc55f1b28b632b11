// The find and replace window's decisions, apart from the window: its layout
// in each mode, where it opens, what its find field starts with and what its
// history lists show.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/dpi_scale.h"
#include "document/words.h"
#include "platform/types.h"
#include "settings/history.h"

namespace lumaret {

struct DocumentView;
struct SearchTexts;

namespace find_control {
inline constexpr int find_next = 1, cancel = 2, find_label = 1034, find_combo = 1035, match_case = 1036,
                     whole_word = 1037, replace_label = 1038, replace_combo = 1039, replace = 1040, replace_all = 1041,
                     regex = 1042;
}  // namespace find_control

// The client area at 96 DPI; other displays scale it (`find_window_client_size`).
inline constexpr int find_window_client_width = 384;
int find_window_client_height(bool replace_mode);
Size find_window_client_size(bool replace_mode, int dpi);

// A control's place in client coordinates. A hidden control is also disabled
// and keeps whatever place it had.
struct ControlPlacement {
    int id = 0;
    Rect area;
    bool shown = true;
};

// Every control in creation order (which is the Tab order), every figure
// scaled to `dpi`. Combo boxes are as high as their dropped-down list.
std::array<ControlPlacement, 10> find_window_layout(bool replace_mode, int dpi = standard_dpi);

// The window's screen position, kept for the process once set.
inline constexpr int unset_find_position = -2147483647 - 1;
struct FindWindowPosition {
    int left = unset_find_position;
    int top = unset_find_position;
    bool is_set() const { return left != unset_find_position || top != unset_find_position; }
};

// The top-left corner that centres a window of `size` over `over` (screen
// coordinates), halves rounded as integer division does.
FindWindowPosition centred_position(const Rect& over, Size size);
// Moves the window's rectangle into the work area: left if it sticks out on
// the right, up if at the bottom, then right and down, so that a window larger
// than the work area ends at its left and top edges.
FindWindowPosition fit_into_work_area(FindWindowPosition position, Size size, const Rect& work_area);

// The run of word bytes at `offset` of a line, or else the one ending just
// before it; never past the line's text.
std::optional<WordRange> word_at(const DocumentView& editor, std::int32_t offset, std::int32_t line);

// What the find field starts with when the window opens from the edit window:
// the selection when it lies on one line, else the word at the caret when
// nothing is selected, else the current find text, converted from font_cp.
WideString find_prefill_text(DocumentView& editor, SearchTexts& texts);

// A history list's texts converted from font_cp, the newest first.
std::vector<WideString> history_items(DocumentView& editor, const HistoryList& history);

}  // namespace lumaret
