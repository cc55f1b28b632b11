/*
 * Turns text ranges into what the edit window shows, and requests on ranges into caret moves and
 * scrolling. Scroll positions, window size and font metrics are gathered into a Viewport in cells;
 * byte offsets become columns before they are cut to it, and only then pixels. Ranges that come in
 * are clamped first, as the text may have changed since they were made, and a document with no
 * lines is turned away before a line is looked up.
 */
#include "automation/view_ranges.h"

#include <algorithm>

#include "view/caret_motion.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/geometry.h"
#include "view/mouse.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

// The cells the edit window shows, a part-shown row or column included.
struct Viewport {
    // The counts may reach past the document's last line or a line's text, so users cut them.
    // Being 64-bit, a first cell plus a count does not overflow.
    std::int64_t first_line;
    std::int64_t rows;
    std::int64_t first_column;
    std::int64_t columns;
};

// Rounds up for the part-shown cell: 50 pixels of 16-pixel cells give (50 + 15) / 16 = 4. A window
// narrower than the text's left margin gives a negative width, and so 0.
std::int64_t cells_in(int pixels, int cell_size) { return pixels > 0 ? (pixels + cell_size - 1) / cell_size : 0; }

Viewport viewport(const DocumentView& view) {
    const Size client = view.platform.window.edit_client_size();
    return {get_vscroll_pos(view), cells_in(client.height, view.font.cell_height), get_hscroll_pos(view),
            cells_in(client.width - view.font.text_area_left, view.font.cell_width)};
}

// Columns [from, to) of a line as a rectangle, cut to what is shown; nothing
// when none of it is.
void add_cells(const DocumentView& view, const Viewport& shown, std::int32_t line, std::int64_t from, std::int64_t to,
               std::vector<Rect>& rects) {
    // With columns 10 to 29 shown, [5, 12) becomes [10, 12), the window's first two cells. The
    // right edge is cut to a whole cell, so it may pass the window's edge.
    from = std::max(from, shown.first_column);
    to = std::min(to, shown.first_column + shown.columns);
    if (from >= to) return;
    const FontMetrics& font = view.font;
    const int top = cell_pixel(line - shown.first_line, font.cell_height, 0);
    rects.push_back({cell_pixel(from - shown.first_column, font.cell_width, font.text_area_left), top,
                     cell_pixel(to - shown.first_column, font.cell_width, font.text_area_left),
                     top + font.cell_height});
}

// For the first of select_range's two moves: it sets the anchor and leaves notifying to the move
// that extends.
constexpr CaretMove collapse_quietly{.reset_anchor = true, .forget_search_origin = true, .notify = false};
constexpr CaretMove collapse{.reset_anchor = true, .forget_search_origin = true, .notify = true};
constexpr CaretMove extend{.reset_anchor = false, .forget_search_origin = true, .notify = true};

}  // namespace

TextRange visible_range(const DocumentView& view) {
    const LineTable& lines = view.document.lines();
    const Viewport shown = viewport(view);
    const BytePos first = clamp_position(lines, {0, static_cast<std::int32_t>(shown.first_line)});
    if (shown.rows == 0) return {first, first};
    const std::int64_t last = std::min<std::int64_t>(shown.first_line + shown.rows - 1, lines.count() - 1);
    if (last == lines.count() - 1) return {first, document_end(lines)};
    return {first, {0, static_cast<std::int32_t>(last + 1)}};
}

BytePos position_at_point(const DocumentView& view, int x, int y) {
    if (view.document.lines().count() == 0) return {0, 0};
    // hit_test answers in columns, while positions count bytes.
    const TextPos at = hit_test(view, x, y);
    return {offset_of_column(view, at.col, at.line), at.line};
}

std::vector<Rect> range_rectangles(const DocumentView& view, TextRange range) {
    const LineTable& lines = view.document.lines();
    if (lines.count() == 0) return {};
    range = clamp_range(lines, range);
    const Viewport shown = viewport(view);
    // A range wholly above or below the view leaves first > last, so no line is visited.
    const std::int64_t first = std::max<std::int64_t>(range.start.line, shown.first_line);
    const std::int64_t last = std::min<std::int64_t>(range.end.line, shown.first_line + shown.rows - 1);
    std::vector<Rect> rects;
    if (range.start == range.end) {
        const BytePos at = range.start;
        // `first` is the larger of the position's line and the top line, so a smaller line is
        // above the view.
        if (at.line < first || at.line > last) return rects;
        const std::int64_t column = column_of_offset(view, at.offset, at.line);
        // The next byte's column ends the cell, so a character that spans several columns is
        // covered in full.
        const std::int64_t next =
            at.offset < line_text_length(view, at.line) ? column_of_offset(view, at.offset + 1, at.line) : column + 1;
        add_cells(view, shown, at.line, column, next, rects);
        return rects;
    }
    for (auto line = static_cast<std::int32_t>(first); line <= last; ++line) {
        const std::int64_t from = line == range.start.line ? column_of_offset(view, range.start.offset, line) : 0;
        // A line before the end's has a terminator, shown as one cell.
        const std::int64_t to = line == range.end.line ? column_of_offset(view, range.end.offset, line)
                                                       : std::int64_t{line_width(view, line)} + 1;
        // A range that ends at a line's start has no columns on that line, and add_cells drops it.
        add_cells(view, shown, line, from, to, rects);
    }
    return rects;
}

bool select_range(DocumentView& view, TextRange range) {
    if (clicks_ignored(view) || view.document.lines().count() == 0) return false;
    range = clamp_range(view.document.lines(), range);
    if (range.start == range.end) {
        move_caret_to_byte(view, range.start.offset, range.start.line, collapse);
        return true;
    }
    // The order matters: this move puts the anchor at the start, and the next keeps it while
    // taking the caret to the end. The other way round the caret would finish at the start.
    move_caret_to_byte(view, range.start.offset, range.start.line, collapse_quietly);
    move_caret_to_byte(view, range.end.offset, range.end.line, extend);
    return true;
}

void scroll_range_into_view(DocumentView& view, TextRange range, bool align_to_top) {
    if (view.document.lines().count() == 0) return;
    range = clamp_range(view.document.lines(), range);
    if (align_to_top) {
        set_vscroll_pos(view, range.start.line);
    } else {
        // A range that ends at a line's start shows nothing of that line.
        const bool ends_at_line_start = range.end.offset == 0 && range.end.line > range.start.line;
        const std::int32_t last = ends_at_line_start ? range.end.line - 1 : range.end.line;
        set_vscroll_pos(view, last - get_vscroll_page(view) + 1);
    }
    const std::int32_t column = column_of_offset(view, range.start.offset, range.start.line);
    const int hpos = get_hscroll_pos(view);
    // A column already in view leaves the horizontal scroll alone. With 80 columns shown from 40,
    // column 119 stays put, while 120 becomes the leftmost.
    if (column < hpos || column >= hpos + get_hscroll_page(view)) set_hscroll_pos(view, column);
}

}  // namespace lumaret
