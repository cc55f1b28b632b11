/*
 * Keeps the selection as an ordered pair of byte positions and invalidates just the cells whose
 * look a change affects. Column positions are converted to bytes first, then the old and new ends
 * are compared, and the differing stretches are turned back into columns and client rectangles.
 * Selecting everything goes through the caret and its anchor rather than storing the range
 * directly.
 */
#include "view/selection.h"

#include <algorithm>

#include "view/caret.h"
#include "view/caret_motion.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/geometry.h"
#include "view/scroll.h"

namespace lumaret {

bool has_selection(const DocumentView& editor) { return editor.selection.start != editor.selection.end; }

void invalidate_text_range(DocumentView& editor, std::int32_t start_col, std::int32_t start_line, std::int32_t end_col,
                           std::int32_t end_line) {
    const int vpos = get_vscroll_pos(editor);
    const int hpos = get_hscroll_pos(editor);
    const int width = editor.font.cell_width;
    const int height = editor.font.cell_height;
    const int left = editor.font.text_area_left;
    const int bottom_limit = editor.platform.window.main_client_size().height;
    const Size client = editor.platform.window.edit_client_size();
    end_line = std::min(end_line, editor.document.lines().count() - 1);
    // Starts at the first visible line, so a range beginning far above the view costs nothing for
    // its hidden lines.
    for (std::int32_t line = std::max(start_line, vpos); line <= end_line; ++line) {
        const int top = cell_pixel(std::int64_t{line} - vpos, height, 0);
        if (top >= bottom_limit) break;
        const std::int32_t from = line == start_line ? start_col : 0;
        // The extra cell is the line break's, which is painted as selected when the selection runs
        // on to the next line.
        const std::int32_t to = line == end_line ? end_col : line_width(editor, line) + 1;
        Rect rect{cell_pixel(std::int64_t{from} - hpos, width, left), top,
                  cell_pixel(std::int64_t{to} - hpos, width, left), top + height};
        // Cells scrolled off to the left give negative edges; after clamping, a row wholly outside
        // the window is empty and is skipped.
        rect.left = std::max(rect.left, 0);
        rect.right = std::min(rect.right, client.width);
        rect.bottom = std::min(rect.bottom, client.height);
        if (!rect.empty()) editor.platform.window.invalidate(rect);
    }
}

void set_selection(DocumentView& editor, TextPos from, TextPos to) {
    set_selection_bytes(editor, byte_position(editor, from), byte_position(editor, to));
}

void set_selection_bytes(DocumentView& editor, BytePos a, BytePos b) {
    BytePos start{}, end{};
    // Equal ends leave both at zero, so any two empty selections compare equal below and cause no
    // repaint.
    if (!(a == b)) {
        start = std::min(a, b);
        end = std::max(a, b);
    }
    const BytePos old_start = editor.selection.start;
    const BytePos old_end = editor.selection.end;
    if (start == old_start && end == old_end) return;

    // Repaints the cells from one position to another, in either order.
    const auto repaint = [&](BytePos x, BytePos y) {
        const TextPos from = column_position(editor, std::min(x, y));
        const TextPos to = column_position(editor, std::max(x, y));
        invalidate_text_range(editor, from.col, from.line, to.col, to.line);
    };
    const bool old_empty = old_start == old_end;
    const bool new_empty = start == end;
    // An empty selection is stored as zeros, not at the caret; comparing ends with it would
    // repaint from the top of the document.
    if (old_empty) {
        repaint(start, end);
    } else if (new_empty) {
        repaint(old_start, old_end);
    } else {
        // Only the stretch each end moved over is repainted: growing bytes 2 to 8 into 2 to 12 on
        // one line repaints 8 to 12.
        if (!(start == old_start)) repaint(start, old_start);
        if (!(end == old_end)) repaint(end, old_end);
    }
    editor.selection.start = start;
    editor.selection.end = end;
}

void select_all(DocumentView& editor) {
    if (!(editor.selection.caret == BytePos{}) || caret_column(editor) != 0) place_caret_at(editor, {}, 0);
    forget_search_origin(editor.search);
    // The anchor must be at the document start before the last move, which keeps it there with
    // reset_anchor false so the selection spans from it to the end.
    editor.selection.anchor = {};
    clear_selection(editor);
    const std::int32_t last = editor.document.lines().count() - 1;
    move_caret_to_byte(editor, line_text_length(editor, last), last,
                       {.reset_anchor = false,
                        .forget_search_origin = true,
                        .notify = editor.settings.select_all_bring_into_view != 0});
}

}  // namespace lumaret
