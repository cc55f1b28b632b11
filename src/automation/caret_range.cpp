/*
 * Converts the view's caret and selection from columns to byte offsets within their lines, keeping
 * the line numbers.
 */
#include "automation/caret_range.h"

#include "view/editor_positions.h"

namespace lumaret {
namespace {

BytePos byte_position(const DocumentView& view, TextPos at) {
    return {offset_of_column(view, at.col, at.line), at.line};
}

}  // namespace

TextRange caret_range(const DocumentView& view) {
    const BytePos caret = byte_position(view, view.selection.caret);
    return {caret, caret};
}

TextRange selection_range(const DocumentView& view) {
    const Selection& selection = view.selection;
    // With equal ends the caret's own position is used, not the selection's.
    if (selection.start == selection.end) return caret_range(view);
    return {byte_position(view, selection.start), byte_position(view, selection.end)};
}

}  // namespace lumaret
