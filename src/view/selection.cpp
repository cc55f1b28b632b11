#include "view/selection.h"

#include <algorithm>

#include "view/caret.h"
#include "view/caret_motion.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/geometry.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

// A position clamped to the document: line first, then the column to the
// line's width.
TextPos clamp_position(const DocumentView& editor, std::int32_t col, std::int32_t line) {
    const std::int32_t last = editor.document.lines().count() - 1;
    line = std::clamp(line, 0, last);
    col = col < 0 ? 0 : std::min(col, line_width(editor, line));
    return {col, line};
}

}  // namespace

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
    for (std::int32_t line = std::max(start_line, vpos); line <= end_line; ++line) {
        const int top = cell_pixel(std::int64_t{line} - vpos, height, 0);
        if (top >= bottom_limit) break;
        const std::int32_t from = line == start_line ? start_col : 0;
        const std::int32_t to = line == end_line ? end_col : line_width(editor, line) + 1;
        Rect rect{cell_pixel(std::int64_t{from} - hpos, width, left), top,
                  cell_pixel(std::int64_t{to} - hpos, width, left), top + height};
        rect.left = std::max(rect.left, 0);
        rect.right = std::min(rect.right, client.width);
        rect.bottom = std::min(rect.bottom, client.height);
        if (!rect.empty()) editor.platform.window.invalidate(rect);
    }
}

void set_selection(DocumentView& editor, TextPos from, TextPos to) {
    const std::int32_t last = editor.document.lines().count() - 1;
    const TextPos a = clamp_position(editor, from.col, from.line);
    const TextPos b =
        to.line > last ? TextPos{line_width(editor, last), last} : clamp_position(editor, to.col, to.line);
    TextPos start{}, end{};
    if (!(a == b)) {
        start = b < a ? b : a;
        end = b < a ? a : b;
    }
    const TextPos old_start = editor.selection.start;
    const TextPos old_end = editor.selection.end;
    if (start == old_start && end == old_end) return;

    const bool old_empty = old_start == old_end;
    const bool new_empty = start == end;
    if (old_empty) {
        invalidate_text_range(editor, start.col, start.line, end.col, end.line);
    } else if (new_empty) {
        invalidate_text_range(editor, old_start.col, old_start.line, old_end.col, old_end.line);
    } else {
        if (!(start == old_start)) {
            const TextPos from = start < old_start ? start : old_start;
            const TextPos to = start < old_start ? old_start : start;
            invalidate_text_range(editor, from.col, from.line, to.col, to.line);
        }
        if (!(end == old_end)) {
            const TextPos from = end < old_end ? end : old_end;
            const TextPos to = end < old_end ? old_end : end;
            invalidate_text_range(editor, from.col, from.line, to.col, to.line);
        }
    }
    editor.selection.start.col = start.col;
    editor.selection.start.line = start.line;
    editor.selection.end.col = end.col;
    editor.selection.end.line = end.line;
}

void select_all(DocumentView& editor) {
    if (editor.selection.caret.col != 0 || editor.selection.caret.line != 0) place_caret(editor, 0, 0);
    forget_search_origin(editor);
    editor.selection.anchor.col = 0;
    editor.selection.anchor.line = 0;
    clear_selection(editor);
    const std::int32_t last = editor.document.lines().count() - 1;
    move_caret(editor, line_width(editor, last), last,
               {.reset_anchor = false,
                .forget_search_origin = true,
                .notify = editor.settings.select_all_bring_into_view != 0});
}

}  // namespace lumaret
