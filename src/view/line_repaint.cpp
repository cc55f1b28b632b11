/*
 * Turns a document line and column into window pixels, relative to the first visible ones, and
 * invalidates the part that lies in the client area. Both functions read the current scroll
 * position, so it must already be the one the repaint is meant for.
 */
#include "view/line_repaint.h"

#include <algorithm>

#include "view/document_view.h"
#include "view/geometry.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

int line_top(const DocumentView& editor, std::int32_t line) {
    return cell_pixel(std::int64_t{line} - get_vscroll_pos(editor), editor.font.cell_height, 0);
}

}  // namespace

void repaint_line_from(DocumentView& editor, std::int32_t line, std::int32_t column) {
    EditSurfacePort& surface = editor.platform.window;
    const Size client = surface.edit_client_size();
    const int top = line_top(editor, line);
    const int left =
        cell_pixel(std::int64_t{column} - get_hscroll_pos(editor), editor.font.cell_width, editor.font.text_area_left);
    // A column scrolled off to the left repaints from the window's edge; one beyond the right edge
    // leaves an empty row, which is skipped.
    const Rect row{std::max(left, 0), top, client.width, top + editor.font.cell_height};
    if (!row.empty() && row.bottom > 0 && row.top < client.height) surface.invalidate(row);
}

void repaint_below(DocumentView& editor, std::int32_t line) {
    EditSurfacePort& surface = editor.platform.window;
    const Size client = surface.edit_client_size();
    const int bottom = line_top(editor, line) + editor.font.cell_height;
    // When the line itself is above the window, bottom is negative and the whole client area is
    // repainted.
    if (bottom < client.height) surface.invalidate({0, std::max(bottom, 0), client.width, client.height});
}

}  // namespace lumaret
