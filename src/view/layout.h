// The main window's children and the scroll bars' ranges and pages, kept in
// step with the window size, the line count and the column extent.
#pragma once

#include <cstdint>

namespace lumaret {

struct DocumentView;

// Sizes the status bar's parts and the edit window to the main window, then
// shows the scroll bars the text needs with their ranges and pages. Called on
// every size change and whenever the line count or the column extent changed.
void layout_main_window(DocumentView& editor);

// Gives the status bar's parts the room their texts now need, after a text
// changed; the bar is left alone while its parts stay where they are.
void fit_status_parts(DocumentView& editor);

// Shows the caret's line, column and byte in the status bar.
void update_status_position(DocumentView& editor);

// Shows "INS" or "OVR" in the status bar, as the settings' mode is; the
// caller fits the parts.
void update_status_insert_mode(DocumentView& editor);

// Stores a tab size as the Options dialog's field gives it; when it changed
// the lines are measured again, which also empties the selection and
// repaints the view.
void apply_tab_size(DocumentView& editor, std::uint32_t field);

// Measures every line again (after the tab size or the font changed), clears
// the selection, lays out and repaints the whole view and shows the caret's
// position anew.
void recount_line_widths(DocumentView& editor);

}  // namespace lumaret
