// The status bar's parts that the view writes: the caret's line, column and
// byte and the typing mode, and the parts' edges fitted to their texts.
#pragma once

namespace lumaret {

struct DocumentView;

// Shows the caret's line, column and byte in the status bar.
void update_status_position(DocumentView& editor);

// Shows "INS" or "OVR" in the status bar, as the settings' mode is.
void update_status_insert_mode(DocumentView& editor);

// Gives the status bar's parts the room their texts now need, after a text
// changed; the bar is left alone while its parts stay where they are.
void fit_status_parts(DocumentView& editor);

// Sets the parts for a main window of a new size, measuring every text.
void lay_out_status_parts(DocumentView& editor);

// What presenting the view does with the texts: writes those that differ
// from what the bar shows (true when any did), and fits the parts, measuring
// only the texts not measured since they were written.
bool write_status_texts(DocumentView& editor);
void fit_status_texts(DocumentView& editor);

}  // namespace lumaret
