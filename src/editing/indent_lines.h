// Indenting and outdenting many lines in one pass: each line is rewritten
// once and the view laid out and repainted once, where an edit a line laid
// out and repainted for every line (8000 lines took 40 s under Wine).
#pragma once

#include <cstdint>

namespace lumaret {

struct DocumentView;

// Adds (or, outdenting, removes) one leading TAB on lines first to last and
// leaves the document, the undo records, the search state and the view as
// moving the caret to each line's start and calling insert_bytes there does:
// one record a line, tied into one group, an empty one for a line outdent
// leaves alone, after a grouping record that keeps the caret and selection
// when `grouping_record` is set. The caret ends after the last line's edit
// with nothing selected. False after the out-of-memory box, nothing changed.
bool indent_lines_at_once(DocumentView& editor, std::int32_t first, std::int32_t last, bool outdent,
                          bool grouping_record);

}  // namespace lumaret
