// The caret and the selection, as positions in the document.
#pragma once

#include "document/line.h"
#include "document/line_table.h"

namespace lumaret {

struct Selection {
    // May lie past the end of its line's text; every consumer snaps it to a
    // character.
    TextPos caret;
    // The fixed end of the selection while it is being extended.
    TextPos anchor;
    // What is selected, start not after end, end exclusive; an empty
    // selection is stored as two zero positions.
    TextPos start;
    TextPos end;
};

// The first rule the selection breaks on `lines`, or null: the caret, the
// anchor and a selection's ends lie on lines, at a column of at least 0, and
// a selection starts before it ends. Columns past a line's end are allowed.
const char* check_invariants(const Selection& selection, const LineTable& lines);

}  // namespace lumaret
