// Commands that rewrite text rather than type it. Each is built from the
// mutation primitives and undo records, so each undoes in one step.
#pragma once

#include "editing/byte_transforms.h"

namespace lumaret {

struct DocumentView;

// ASCII upper or lower case of the selection, which stays selected.
void make_case(DocumentView& editor, CaseChange change);
// Replaces the selection by the integer it starts with, plus or minus one,
// in decimal; the result stays selected so the command repeats at once.
void step_selected_integer(DocumentView& editor, IntegerStep step);
// Adds or removes one leading TAB on the caret's line or the selected lines
// (a selection ending at column 0 leaves that line out), keeping the same
// text selected.
void change_line_indent(DocumentView& editor, bool outdent);
// Deletes the selection, then the caret's whole line with its line break.
void delete_line(DocumentView& editor);
// Inserts the local time, a space and the short date, as UTF-8.
void insert_time_and_date(DocumentView& editor);

}  // namespace lumaret
