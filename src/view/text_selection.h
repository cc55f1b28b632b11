// The caret and the selection, as positions in the document.
#pragma once

#include "document/line.h"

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

}  // namespace lumaret
