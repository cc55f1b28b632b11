#include "automation/caret_range.h"

#include "view/editor_positions.h"

namespace lumaret {

TextRange caret_range(const DocumentView& view) { return {view.selection.caret, view.selection.caret}; }

TextRange selection_range(const DocumentView& view) {
    const Selection& selection = view.selection;
    if (selection.start == selection.end) return caret_range(view);
    return {selection.start, selection.end};
}

}  // namespace lumaret
