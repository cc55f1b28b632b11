/*
 * Keeps a rectangular selection as an anchor, a caret and a visual column for each, and works out
 * everything else on demand. The bounds come from those two corners, and a line's bytes and cells
 * come from the bounds, so nothing is stored per line. Because the bounds follow the caret, a
 * change repaints once before it for the old rectangle and once after it for the new one.
 */
#include "view/block_selection.h"

#include <algorithm>
#include <climits>

#include "common/text.h"
#include "view/caret.h"
#include "view/caret_motion.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/geometry.h"
#include "view/layout.h"
#include "view/scroll.h"
#include "view/selection.h"

namespace lumaret {
namespace {

// Repaints the whole rows of the lines from `top` to `bottom` that are on
// screen: a rectangle's cells may lie past the end of any of them.
void repaint_rows(DocumentView& editor, std::int32_t top, std::int32_t bottom) {
    const int vpos = get_vscroll_pos(editor);
    const int height = editor.font.cell_height;
    const Size client = editor.platform.window.edit_client_size();
    const int first = std::max(top, vpos);
    if (bottom < first) return;
    const int y_top = cell_pixel(std::int64_t{first} - vpos, height, 0);
    const int y_bottom = std::min(cell_pixel(std::int64_t{bottom} + 1 - vpos, height, 0), client.height);
    const Rect rect{0, y_top, client.width, y_bottom};
    if (!rect.empty()) editor.platform.window.invalidate(rect);
}

void repaint_block(DocumentView& editor) {
    const BlockBounds bounds = block_bounds(editor);
    repaint_rows(editor, bounds.top, bounds.bottom);
}

}  // namespace

bool has_block(const DocumentView& editor) { return editor.selection.block; }

BlockBounds block_bounds(const DocumentView& editor) {
    const Selection& s = editor.selection;
    const std::int32_t last = editor.document.lines().count() - 1;
    const std::int32_t caret = caret_column(editor);
    return {std::clamp(std::min(s.anchor.line, s.caret.line), 0, last),
            std::clamp(std::max(s.anchor.line, s.caret.line), 0, last), std::min(s.anchor_column, caret),
            std::max(s.anchor_column, caret)};
}

BlockRow block_row(const DocumentView& editor, const BlockBounds& bounds, std::int32_t line) {
    const std::int32_t length = line_text_length(editor, line);
    const ColumnHit left = find_column(editor, bounds.left, line);
    BlockRow row{left.offset, left.offset, left.offset < length ? left.start_column : bounds.left, 0};
    // Without width the row must stay empty, so it returns before the rule for the right edge,
    // which could take in a whole TAB.
    if (bounds.right == bounds.left) {
        row.to_column = row.from_column;
        return row;
    }
    const ColumnHit right = find_column(editor, bounds.right, line);
    // With a TAB on columns 4 to 7, a right edge of 6 takes it in and ends the cells at 8; an edge
    // of 4 leaves it out.
    if (right.offset < length && right.start_column < bounds.right) {
        // The right edge falls inside a TAB: the TAB is in.
        row.to = right.offset + 1;
        row.to_column = column_of_offset(editor, row.to, line);
    } else {
        row.to = right.offset;
        row.to_column = bounds.right;
    }
    return row;
}

void move_block_caret(DocumentView& editor, std::int32_t column, std::int32_t line, bool notify) {
    Selection& s = editor.selection;
    if (s.block) {
        repaint_block(editor);
    } else {
        // Taken before the caret moves. With nothing selected the caret's remembered column
        // counts, which may lie past the end of its line.
        s.anchor_column = s.anchor == s.caret ? caret_column(editor) : column_position(editor, s.anchor).col;
        clear_selection(editor);
        s.block = true;
    }
    line = std::clamp(line, 0, editor.document.lines().count() - 1);
    column = std::max(column, 0);
    // The caret is stored directly, as `move_caret_at` would end the rectangle being extended.
    place_caret_at(editor, {offset_of_column(editor, column, line), line}, column);
    forget_search_origin(editor.search);
    if (notify) {
        update_status_position(editor);
        if (editor.flags.edit_has_focus) {
            if (!editor.flags.caret_visible) {
                editor.flags.caret_visible = true;
                editor.platform.window.invalidate(get_caret_rect(editor));
            }
            editor.platform.window.start_caret_timer();
        }
        ensure_caret_visible(editor);
    }
    repaint_block(editor);
}

void end_block(DocumentView& editor) {
    if (!editor.selection.block) return;
    repaint_block(editor);
    editor.selection.block = false;
}

WideString block_size_text(const DocumentView& editor) {
    const BlockBounds bounds = block_bounds(editor);
    return decimal_text(bounds.right - bounds.left) + u"\u00d7" + decimal_text(bounds.bottom - bounds.top + 1);
}

}  // namespace lumaret
