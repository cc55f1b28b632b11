// The main window's children and the scroll bars' ranges and pages, kept in
// step with the window size, the line count and the column extent.
#pragma once

#include <cstdint>

#include "view/status_texts.h"

namespace lumaret {

struct DocumentView;

// Sizes the status bar's parts and the edit window to the main window, then
// shows the scroll bars the text needs with their ranges and pages. Called on
// every size change, after a load and when the options changed.
void layout_main_window(DocumentView& editor);

// Sets the bars' ranges and pages again for a new line count or column
// extent, in the room the last layout found: the window is not asked, and
// its children stay where they are.
void update_scroll_ranges(DocumentView& editor);

// Stores a tab size as the Options dialog's field gives it; when it changed
// the lines are measured again, which also empties the selection and
// repaints the view.
void apply_tab_size(DocumentView& editor, std::uint32_t field);

// Measures every line again (after the tab size or the font changed), clears
// the selection, lays out and repaints the whole view and shows the caret's
// position anew.
void recount_line_widths(DocumentView& editor);

}  // namespace lumaret
